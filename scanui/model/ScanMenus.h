// The popup menus of the scan dialog: their items, what a chosen item sets,
// and which drawing rule an owner-drawn item follows.
#pragma once

#include <string>
#include <vector>

struct MenuItem {
  unsigned id = 0;
  std::string text;
  bool checked = false;
  bool separator = false;
};

namespace menu_ids {
constexpr unsigned kSaveSetting = 251, kManageSettings = 252, kFirstSavedSetting = 253, kLastSavedSetting = 274;
constexpr unsigned kSeparator = 363;
constexpr unsigned kFirstPaper = 367, kAutoEdge = 372;
constexpr unsigned kFirstResolution = 375, kLastResolution = 381;
constexpr unsigned kFirstMode = 386, kLastMode = 389;
constexpr unsigned kUncompressed = 400, kCompressed = 401;
}  // namespace menu_ids

// The names of a text list split at each ";" (a trailing ";" adds none).
std::vector<std::string> SplitNames(const std::string& list);

std::vector<MenuItem> ScanModeMenu(const std::vector<std::string>& modeNames);
std::vector<MenuItem> ResolutionMenu(const std::vector<std::string>& names);
std::vector<MenuItem> PaperMenu(const std::vector<std::string>& names, bool autoEdge);
std::vector<MenuItem> QualityMenu(const std::string& uncompressed, const std::string& compressed, int quality);
std::vector<MenuItem> SavedSettingsMenu(const std::string& save, const std::string& manage,
                                        const std::vector<std::string>& savedNames);

// The resolution of items 375-381; 300 dpi for any other.
int ResolutionOfItem(unsigned id);
// The scan quality of item 400 (none) or 401 (the lossy level 5).
int QualityOfItem(unsigned id);

enum class MenuItemKind { kPaper, kMode, kResolution, kQuality, kSeparator, kOther };
MenuItemKind KindOfMenuItem(unsigned id);

// The width of an owner-drawn item from the widths of its names and the
// skin rectangles it shows (paper 2044, mode 2000).
struct MenuWidths {
  int paperPicture = 0, modePicture = 0;
  int widestPaperName = 0, widestResolutionName = 0, widestQualityName = 0, widestOtherName = 0;
};
int MenuItemWidth(unsigned id, const MenuWidths& widths);
// The height: the system's menu height, half of it for separators.
int MenuItemHeight(unsigned id, int menuHeight);
