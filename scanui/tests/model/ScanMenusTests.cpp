/*
 * Tests the menu and text helpers: mapping menu item ids back to resolutions and qualities,
 * building MenuItem lists from semicolon-separated names, the layout of the saved-settings menu,
 * the sizes of owner-drawn items, and the size, resolution and scan mode captions.
 */
#include "ScanDialogTexts.h"
#include "ScanMenus.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Reduces a menu to its ids so a whole layout compares as one vector.
std::vector<unsigned> Ids(const std::vector<MenuItem>& items) {
  std::vector<unsigned> ids;
  for (const MenuItem& item : items) ids.push_back(item.id);
  return ids;
}

TEST(ScanMenus, ResolutionItems) {
  // Ids 375 to 381 map in order to 50 up to 600 dpi; 374, 382 and 0 fall outside that run and give
  // 300.
  const int expected[][2] = {{375, 50}, {376, 75}, {377, 100}, {378, 150}, {379, 200},
                             {380, 300}, {381, 600}, {374, 300}, {382, 300}, {0, 300}};
  for (const auto& c : expected) EXPECT_EQ(ResolutionOfItem(c[0]), c[1]) << c[0];
  const std::vector<MenuItem> items = ResolutionMenu(SplitNames("a;b;c;d;e;f;g"));
  EXPECT_EQ(Ids(items), (std::vector<unsigned>{375, 376, 377, 378, 379, 380, 381}));
  EXPECT_EQ(items[5].text, "f");
  // Two names for seven items: items past the end of the list get empty text.
  EXPECT_EQ(ResolutionMenu(SplitNames("a;b"))[6].text, "") << "a short list leaves names empty";
}

TEST(ScanMenus, QualityItemsAndChecks) {
  EXPECT_EQ(QualityOfItem(400), 0);
  EXPECT_EQ(QualityOfItem(401), 5);
  // Only quality 0 checks the first item; any other value, 1 to 8 here, checks the second.
  for (int quality : {0, 1, 5, 8}) {
    const std::vector<MenuItem> items = QualityMenu("raw", "packed", quality);
    ASSERT_EQ(Ids(items), (std::vector<unsigned>{400, 401}));
    EXPECT_EQ(items[0].checked, quality == 0) << quality;
    EXPECT_EQ(items[1].checked, quality != 0) << quality;
    EXPECT_EQ(items[0].text, "raw");
  }
}

TEST(ScanMenus, PaperAndModeItems) {
  for (bool autoEdge : {false, true}) {
    // The trailing semicolon after "Auto" adds no item, so there are six ids; only the last one
    // follows autoEdge and the first is never checked.
    const std::vector<MenuItem> items = PaperMenu(SplitNames("L;A4;A5;B5;C;Auto;"), autoEdge);
    EXPECT_EQ(Ids(items), (std::vector<unsigned>{367, 368, 369, 370, 371, 372}));
    EXPECT_EQ(items.back().text, "Auto");
    EXPECT_EQ(items.back().checked, autoEdge);
    EXPECT_FALSE(items.front().checked);
  }
  EXPECT_EQ(Ids(ScanModeMenu(Names{"c", "g", "l", "h"})), (std::vector<unsigned>{386, 387, 388, 389}));
}

TEST(ScanMenus, SavedSettingsListAfterTheSecondSeparator) {
  const std::vector<MenuItem> none = SavedSettingsMenu("Save", "Manage", {});
  // With no saved names the menu is Save, separator 363, Manage. Names follow a second separator
  // from id 253 upward; 30 names stop at 274, so 22 of them are listed.
  EXPECT_EQ(Ids(none), (std::vector<unsigned>{251, 363, 252}));
  EXPECT_TRUE(none[1].separator);
  const std::vector<MenuItem> two = SavedSettingsMenu("Save", "Manage", Names{"A", "B"});
  EXPECT_EQ(Ids(two), (std::vector<unsigned>{251, 363, 252, 363, 253, 254}));
  EXPECT_TRUE(two[3].separator);
  EXPECT_EQ(two[5].text, "B");
  const std::vector<MenuItem> many = SavedSettingsMenu("Save", "Manage", Names(30, "x"));
  EXPECT_EQ(many.back().id, 274u) << "ids stop at 274";
}

TEST(ScanMenus, OwnerDrawnItemSizes) {
  MenuWidths widths;
  widths.paperPicture = 20;
  widths.modePicture = 50;
  widths.widestPaperName = 40;
  widths.widestResolutionName = 45;
  widths.widestQualityName = 90;
  widths.widestOtherName = 70;
  // Resolution items take the widest resolution name (45) and saved-settings items and separators
  // take 70, the widest other name; paper, mode and quality items use the expected widths listed.
  const int cases[][2] = {{367, 70}, {372, 70}, {386, 66}, {389, 66}, {375, 45}, {381, 45},
                          {400, 100}, {401, 100}, {251, 70}, {253, 70}, {363, 70}};
  for (const auto& c : cases) EXPECT_EQ(MenuItemWidth(c[0], widths), c[1]) << c[0];
  // A separator is 9 high whatever height is passed; other items take the given height.
  EXPECT_EQ(MenuItemHeight(363, 19), 9);
  EXPECT_EQ(MenuItemHeight(251, 19), 19);
}

TEST(ScanDialogTexts, SizeInfo) {
  // The byte count is shown in truncated thousands (1,234,567 gives 1,234KB and 999 gives 0KB) and
  // the dimensions in hundredths (850 gives 8.50); the bool picks in or cm, and an infinite size
  // gives 0KB.
  EXPECT_EQ(SizeInfoText(1234567, 850, 1100, true), "8.50x11.00in 1,234KB");
  EXPECT_EQ(SizeInfoText(999, 5, 1270, false), "0.05x12.70cm 0KB");
  EXPECT_EQ(SizeInfoText(1000, 0, 0, true), "0.00x0.00in 1KB");
  EXPECT_EQ(SizeInfoText(2.5e12, 850, 1100, true), "8.50x11.00in 2,500,000,000KB");
  EXPECT_EQ(SizeInfoText(std::numeric_limits<double>::infinity(), 1, 1, true), "0.01x0.01in 0KB");
  EXPECT_EQ(GroupedThousands(100), "100");
  EXPECT_EQ(GroupedThousands(1000), "1,000");
  EXPECT_EQ(GroupedThousands(-1234567), "-1,234,567");
}

TEST(ScanDialogTexts, ResolutionAndMode) {
  EXPECT_EQ(ResolutionCaption(300), "300 dpi");
  EXPECT_EQ(ResolutionCaption(12000), "12000 dpi");
  // Modes 0 to 3 map to 2152 to 2155; out-of-range modes such as 7 and -1 fall back to 2152.
  const int modes[][2] = {{0, 2152}, {1, 2153}, {2, 2154}, {3, 2155}, {7, 2152}, {-1, 2152}};
  for (const auto& c : modes) EXPECT_EQ(ScanModeTextId(c[0]), c[1]) << c[0];
}

}  // namespace
