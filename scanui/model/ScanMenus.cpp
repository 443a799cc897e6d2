/*
 * Builds the popup menus' item lists, with ids taken from the contiguous ranges of menu_ids. It
 * also maps a chosen id back to a resolution or quality, and sorts an id into the kind that picks
 * its owner-drawn width and height. Because items are numbered from a range's first id in the
 * order of their names, the id-to-value map is plain index arithmetic.
 */
#include "ScanMenus.h"

using namespace menu_ids;

namespace {

// Indexed by id - kFirstResolution: the seven entries match ids 375 to 381 in order.
constexpr int kResolutions[] = {50, 75, 100, 150, 200, 300, 600};
constexpr int kDefaultResolution = 300;
// The quality level that the compressed item sets.
constexpr int kLossyQuality = 5;

std::vector<MenuItem> NumberedItems(unsigned first, unsigned last, const std::vector<std::string>& names) {
  std::vector<MenuItem> items;
  for (unsigned id = first; id <= last; ++id) {
    const size_t k = id - first;
    // The item count always follows the id range, not the names. Three names for the mode ids
    // 386-389 give a fourth item with empty text, and extra names are dropped.
    items.push_back(MenuItem{id, k < names.size() ? names[k] : std::string()});
  }
  return items;
}

}  // namespace

std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  // An empty list gives no names. A trailing ";" adds none because start then reaches the end, but
  // ";;" inside the list gives an empty name: "a;;b" yields "a", "", "b".
  while (start < list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::vector<MenuItem> ScanModeMenu(const std::vector<std::string>& modeNames) {
  return NumberedItems(kFirstMode, kLastMode, modeNames);
}

std::vector<MenuItem> ResolutionMenu(const std::vector<std::string>& names) {
  return NumberedItems(kFirstResolution, kLastResolution, names);
}

std::vector<MenuItem> PaperMenu(const std::vector<std::string>& names, bool autoEdge) {
  std::vector<MenuItem> items = NumberedItems(kFirstPaper, kAutoEdge, names);
  // The range ends at kAutoEdge, so the last item is 372 and is the only one that can carry a
  // check mark.
  items.back().checked = autoEdge;
  return items;
}

std::vector<MenuItem> QualityMenu(const std::string& uncompressed, const std::string& compressed, int quality) {
  // Any non-zero quality checks the compressed item.
  return {MenuItem{kUncompressed, uncompressed, quality == 0}, MenuItem{kCompressed, compressed, quality != 0}};
}

std::vector<MenuItem> SavedSettingsMenu(const std::string& save, const std::string& manage,
                                        const std::vector<std::string>& savedNames) {
  const MenuItem separator{kSeparator, "", false, true};
  std::vector<MenuItem> items{MenuItem{kSaveSetting, save}, separator, MenuItem{kManageSettings, manage}};
  // With no saved settings the menu ends at the manage item, with no trailing separator.
  if (savedNames.empty()) return items;
  items.push_back(separator);
  // Names beyond the 22 ids from 253 to 274 are dropped.
  for (size_t k = 0; k < savedNames.size() && kFirstSavedSetting + k <= kLastSavedSetting; ++k)
    items.push_back(MenuItem{static_cast<unsigned>(kFirstSavedSetting + k), savedNames[k]});
  return items;
}

int ResolutionOfItem(unsigned id) {
  if (id < kFirstResolution || id > kLastResolution) return kDefaultResolution;
  return kResolutions[id - kFirstResolution];
}

// Every id other than 400, even one that is not a quality item, gives the lossy level.
int QualityOfItem(unsigned id) { return id == kUncompressed ? 0 : kLossyQuality; }

MenuItemKind KindOfMenuItem(unsigned id) {
  if (id >= kFirstPaper && id <= kAutoEdge) return MenuItemKind::kPaper;
  if (id >= kFirstMode && id <= kLastMode) return MenuItemKind::kMode;
  if (id >= kFirstResolution && id <= kLastResolution) return MenuItemKind::kResolution;
  if (id == kUncompressed || id == kCompressed) return MenuItemKind::kQuality;
  if (id == kSeparator) return MenuItemKind::kSeparator;
  return MenuItemKind::kOther;
}

int MenuItemWidth(unsigned id, const MenuWidths& widths) {
  switch (KindOfMenuItem(id)) {
    // The paper and mode widths add the skin picture's width plus fixed padding to the widest
    // name.
    case MenuItemKind::kPaper: return widths.paperPicture + widths.widestPaperName + 10;
    case MenuItemKind::kMode: return widths.modePicture + 16;
    case MenuItemKind::kResolution: return widths.widestResolutionName;
    case MenuItemKind::kQuality: return widths.widestQualityName + 10;
    default: return widths.widestOtherName;
  }
}

int MenuItemHeight(unsigned id, int menuHeight) {
  // Separators get half the height, rounded down: a menu height of 19 gives 9.
  return KindOfMenuItem(id) == MenuItemKind::kSeparator ? menuHeight / 2 : menuHeight;
}
