// The settings dialog's tab set and stored choices, the key-applications
// page's rules for CurAct, and the lines of its owner-drawn controls.
#include <gtest/gtest.h>

#include "FakeProfile.h"
#include "KeyAppPageModel.h"
#include "KeyPageLines.h"
#include "SettingsSheetModel.h"

namespace {

// The Key Applications tab comes only with showKeyPage and the Mail tab only with plain; Printer
// is in all four cases, and the text ids follow the pages in order.
TEST(SettingsTabs, KeyPageSwitchAndLayoutDecideTheTabs) {
  struct Case {
    bool showKeyPage, plain;
    std::vector<SettingsPage> pages;
    std::vector<int> texts;
  } cases[] = {
      {true, true, {SettingsPage::KeyApplications, SettingsPage::Printer, SettingsPage::Mail}, {64, 78, 90}},
      {true, false, {SettingsPage::KeyApplications, SettingsPage::Printer}, {64, 78}},
      {false, true, {SettingsPage::Printer, SettingsPage::Mail}, {78, 90}},
      {false, false, {SettingsPage::Printer}, {78}},
  };
  for (const Case& c : cases) {
    std::vector<SettingsPage> pages;
    std::vector<int> texts;
    // Each tab is split into its page and its text id, so both lists compare whole, order
    // included.
    for (const SettingsTab& t : SettingsTabs(c.showKeyPage, c.plain)) {
      pages.push_back(t.page);
      texts.push_back(t.textId);
    }
    EXPECT_EQ(pages, c.pages) << c.showKeyPage << c.plain;
    EXPECT_EQ(texts, c.texts) << c.showKeyPage << c.plain;
  }
}

TEST(SettingsTabs, PagesGoBelowTheTabRowAtTheFirstTabsTop) {
  // The page starts at the tab's left and sits below the tab's bottom by the tab's top: 22 + 2 =
  // 24. Then 300 wide and 200 high give 302 and 224.
  EXPECT_EQ(PagePlace(Box{2, 2, 90, 22}, 300, 200), (Box{2, 24, 302, 224}));
  EXPECT_EQ(PagePlace(Box{0, 0, 60, 18}, 10, 5), (Box{0, 18, 10, 23}));
}

TEST(SettingsChoices, StoredValuesAreReadWithDefaultsAndTheEmailIndexClamped) {
  FakeProfile profile;
  // With nothing stored, the key page is shown and both drivers are empty.
  EXPECT_EQ(ReadShowKeyPage(profile), 1);
  SettingsChoices none = ReadSettingsChoices(profile);
  EXPECT_EQ(none.printer, "");
  EXPECT_EQ(none.fax, "");
  EXPECT_EQ(none.emailIndex, 0);
  // Stored email indexes outside 0..1 are clamped: 5 reads as 1 and -3 as 0.
  for (auto [stored, shown] : {std::pair{5, 1}, {-3, 0}, {1, 1}, {0, 0}}) {
    profile.Set("ControlCenter", "EmaiIndex", std::to_string(stored));
    EXPECT_EQ(ReadSettingsChoices(profile).emailIndex, shown) << stored;
  }
}

TEST(SettingsChoices, OkWritesTheChoicesAndLeavesTheEmailIndexWithoutItsPage) {
  FakeProfile profile;
  profile.Set("ControlCenter", "EmaiIndex", "7");
  // An email index of -1 writes only the two drivers and leaves the stored 7 in place.
  WriteSettingsChoices(profile, SettingsChoices{"Office Laser", "Fax Two", -1});
  EXPECT_EQ(profile.writes, (std::vector<std::string>{"ControlCenter/PrinterDriver=Office Laser",
                                                      "ControlCenter/FaxDriver=Fax Two"}));
  EXPECT_EQ(profile.Get("ControlCenter", "EmaiIndex"), "7");
  WriteSettingsChoices(profile, SettingsChoices{"", "", 4});
  EXPECT_EQ(profile.Get("ControlCenter", "EmaiIndex"), "1");
  EXPECT_EQ(profile.Get("ControlCenter", "PrinterDriver"), "");
}

class KeyAppPage : public ::testing::Test {
 protected:
  // Each key starts with a label and with CurAct equal to its own index, which is its own default
  // action.
  KeyAppPage() {
    const char* labels[] = {"Preview", "Colour scan", "OCR", "Copy", "Fax", "E-mail"};
    for (int i = 0; i < kKeyCount; ++i) {
      keys_[i].Label = labels[i];
      work_.configs[i].CurAct = i;
    }
  }
  KeyAppPageModel Page(int oemId = 0) {
    // The text loader answers "Key" for id 16 and "?" otherwise, and the selector's "Key 1" texts
    // are built from it.
    return KeyAppPageModel(keys_, work_, oemId, [](int id) { return id == 16 ? std::string("Key") : "?"; });
  }
  // Each name is appended with a matching C:\apps\<name>.exe path, which keeps paths and names the
  // same length; CurAct is set afterwards.
  void GiveApplications(int key, std::vector<std::string> names, int curAct) {
    for (const std::string& n : names) {
      work_.configs[key].paths.push_back("C:\\apps\\" + n + ".exe");
      work_.configs[key].names.push_back(n);
    }
    work_.configs[key].CurAct = curAct;
  }

  std::array<DefaultKey, kKeyCount> keys_;
  WorkingKeyConfigs work_;
};

TEST_F(KeyAppPage, SelectorOffersTheEditionsKeysAndTheAssignmentListAllSix) {
  // CurAct 6 is the first line after the six default actions, so key 5 shows Paint.
  GiveApplications(4, {"Paint"}, 6);
  KeyAppPageModel standard = Page(), fiveKeys = Page(kFiveKeyEdition);
  EXPECT_EQ(standard.SelectorCount(), 6);
  EXPECT_EQ(fiveKeys.SelectorCount(), 5);
  EXPECT_EQ(standard.SelectorText(0), "Key 1");
  EXPECT_EQ(fiveKeys.SelectorText(4), "Key 5");
  const char* expected[] = {"Key 1:Preview", "Key 2:Colour scan", "Key 3:OCR", "Key 4:Copy", "Key 5:Paint",
                            "Key 6:E-mail"};
  for (int i = 0; i < kKeyCount; ++i) EXPECT_EQ(fiveKeys.AssignmentText(i), expected[i]);
}

TEST_F(KeyAppPage, ActionLinesAreTheSixDefaultActionsThenTheKeysApplications) {
  GiveApplications(2, {"Reader", "Viewer"}, 7);
  KeyAppPageModel page = Page();
  // On a fresh page the list holds just the six default actions, because key 0 has no
  // applications.
  EXPECT_EQ(page.ActionLines().size(), 6u);
  EXPECT_FALSE(page.SelectKey(0));
  ASSERT_TRUE(page.SelectKey(2));
  EXPECT_EQ(page.ActionLines(), (std::vector<std::string>{"Preview", "Colour scan", "OCR", "Copy", "Fax", "E-mail",
                                                          "Reader", "Viewer"}));
  EXPECT_EQ(page.MarkedLine(), 7);
  // The out-of-range keys 6 and -1 are refused, and the selection stays on key 2.
  EXPECT_FALSE(page.SelectKey(6));
  EXPECT_FALSE(page.SelectKey(-1));
  EXPECT_EQ(page.SelectedKey(), 2);
}

TEST_F(KeyAppPage, MarkingALineChangesCurActOnlyWhenItDiffers) {
  KeyAppPageModel page = Page();
  page.SelectKey(3);
  // Marking the line that CurAct already holds returns false and sets no changed flag.
  EXPECT_FALSE(page.MarkLine(3));
  EXPECT_FALSE(work_.changed[3]);
  EXPECT_FALSE(page.MarkLine(6)) << "no extra application on that line";
  EXPECT_TRUE(page.MarkLine(5));
  EXPECT_EQ(work_.configs[3].CurAct, 5);
  EXPECT_TRUE(work_.changed[3]);
  EXPECT_EQ(page.AssignmentText(3), "Key 4:E-mail");
  EXPECT_FALSE(work_.changed[0]);
}

TEST_F(KeyAppPage, AddingAnApplicationLeavesTheCurrentAction) {
  KeyAppPageModel page = Page();
  page.SelectKey(1);
  page.AddApplication("C:\\apps\\Paint.exe", "Paint");
  EXPECT_EQ(work_.configs[1].CurAct, 1);
  EXPECT_TRUE(work_.changed[1]);
  EXPECT_EQ(page.ActionLines().back(), "Paint");
  EXPECT_TRUE(page.MarkLine(6));
  EXPECT_EQ(page.AssignmentText(1), "Key 2:Paint");
}

TEST_F(KeyAppPage, RemovalRulesForCurAct) {
  struct Case {
    const char* what;
    int curAct, removedLine;
    bool removed;
    int curActAfter;
    bool assignment;
    size_t left;
  } cases[] = {
      {"the marked application falls back to the key's own action", 7, 7, true, 3, true, 2},
      {"an application before the marked one moves the mark up", 8, 6, true, 7, false, 2},
      {"an application after the marked one leaves it", 6, 8, true, 6, false, 2},
      {"a default action is never removed", 7, 4, false, 7, false, 3},
      {"a line past the list removes nothing", 7, 9, false, 7, false, 3},
  };
  for (const Case& c : cases) {
    // The configuration is reset before each case, because the previous case's removal changed the
    // shared work_.
    work_ = WorkingKeyConfigs{};
    for (int i = 0; i < kKeyCount; ++i) work_.configs[i].CurAct = i;
    GiveApplications(3, {"A", "B", "C"}, c.curAct);
    KeyAppPageModel page = Page();
    page.SelectKey(3);
    const RemovedLine r = page.RemoveLine(c.removedLine);
    EXPECT_EQ(r.removed, c.removed) << c.what;
    EXPECT_EQ(work_.configs[3].CurAct, c.curActAfter) << c.what;
    EXPECT_EQ(r.markedLine, c.curActAfter) << c.what;
    EXPECT_EQ(r.assignment, c.assignment) << c.what;
    EXPECT_EQ(work_.configs[3].paths.size(), c.left) << c.what;
    EXPECT_EQ(work_.configs[3].names.size(), c.left) << c.what;
    EXPECT_EQ(work_.changed[3], c.removed) << c.what;
    EXPECT_EQ(KeyAppPageModel::RemoveEnabled(r.markedLine), c.curActAfter >= 6) << c.what;
  }
  work_.configs[3].CurAct = 8;
  KeyAppPageModel page = Page();
  page.SelectKey(3);
  page.RemoveLine(7);
  EXPECT_EQ(work_.configs[3].names, (std::vector<std::string>{"A", "C"})) << "the entry named by the line goes";
  EXPECT_EQ(work_.configs[3].paths[1], "C:\\apps\\C.exe");
  EXPECT_EQ(work_.configs[3].CurAct, 7) << "C stays marked";
}

TEST_F(KeyAppPage, ResetGivesEveryKeyItsOwnActionAndMarksAllChanged) {
  // Key 0 marks its application and key 4 marks the action at 1; Reset puts both back on their own
  // index.
  GiveApplications(0, {"A"}, 6);
  work_.configs[4].CurAct = 1;
  KeyAppPageModel page = Page();
  page.SelectKey(4);
  page.Reset();
  for (int i = 0; i < kKeyCount; ++i) {
    EXPECT_EQ(work_.configs[i].CurAct, i);
    EXPECT_TRUE(work_.changed[i]);
  }
  EXPECT_EQ(page.MarkedLine(), 4);
  EXPECT_EQ(work_.configs[0].paths.size(), 1u) << "applications stay";
}

TEST(KeyPageLines, CheckBoxIconAndTextFollowEachOther) {
  const CheckLineLayout l = LayOutCheckLine(Box{0, 36, 200, 54});
  EXPECT_EQ(l.checkBox.Width(), kCheckBoxSize);
  EXPECT_EQ(l.checkBox.top - 36 + 1, 54 - l.checkBox.bottom) << "centred in an 18-pixel line (odd rest goes below)";
  // The icon begins 4 pixels right of the box, and the text begins 22 pixels right of it.
  EXPECT_EQ(l.icon.left, l.checkBox.right + 2 + 2);
  EXPECT_EQ(l.textLeft, l.checkBox.right + 2 + 20);
  // The click area reaches 2 pixels left of the box and 1 past its right and bottom edges. It does
  // not reach 2 past its right edge or into the text.
  EXPECT_TRUE(InClickArea(l, l.checkBox.left - 2, l.checkBox.top));
  EXPECT_TRUE(InClickArea(l, l.checkBox.right + 1, l.checkBox.bottom + 1));
  EXPECT_FALSE(InClickArea(l, l.checkBox.right + 2, l.checkBox.top));
  EXPECT_FALSE(InClickArea(l, l.textLeft, l.checkBox.top + 3));
  // The swatch is inset 4 from the left and 3 from the top and bottom of an 18-pixel row, which
  // makes it 17 by 12.
  EXPECT_EQ(KeySwatch(Box{0, 20, 150, 38}), (Box{4, 23, 21, 35}));
}

}  // namespace
