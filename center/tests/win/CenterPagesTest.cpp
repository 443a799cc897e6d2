// The settings dialog with its pages and the debug dialog with its
// scan-line view, in this process: the tab set and the pages' places, the
// printer, fax and e-mail choices written on OK, the key page's edits of
// the working copy, the debug dialog's fields, setters, event list and key
// markers, and a new key assignment made in the settings dialog of a
// running main dialog that the next key press uses.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CControlCenterDlg.h"
#include "CSettingsSheet.h"
#include "CenterResources.h"
#include "IniProfile.h"
#include "KeyPageLines.h"
#include "LanguageDetect.h"
#include "MessagePump.h"
#include "ThreadDialog.h"
#include "WindowTestKit.h"
#include "NimboStr.h"
#include "ScanLinePlot.h"

namespace {

// Answers every PollPort call without touching hardware: EnablePoll returns 3 when switched on and
// 2 when switched off, and PollEnd and Beep do nothing, so the main dialog can run under test.
struct QuietPoll : PollPort {
  int EnablePoll(bool on) override { return on ? 3 : 2; }
  void PollEnd() override {}
  void Beep(int, int) override {}
};

// Answers the debug dialog's property and position queries from plain fields that each test can
// change before or after Open. It records every Set, OptimizeKeyPositions and ResetKeyPositions
// call as one text line in calls, so a test can compare which setters ran and in what order.
struct FakeDebugPoll : PollProperties {
  std::vector<std::string> calls;
  // Indexed by static_cast<int>(PollProperty); the Apply test expects its Set lines in this same
  // index order, 0 to 5.
  std::array<int, kPollPropertyCount> values{500, 20, 150, 1, 3, 12};
  int mode = 4, address = 0x378, motor = 120, keys = 6;
  // Each current position is one more than its default (101 against 100), so a reset shows up in
  // the dialog's fields.
  std::array<int, kKeyCount> positions{101, 211, 321, 431, 541, 651}, defaults{100, 210, 320, 430, 540, 650};
  // 600 samples each, with the reference at 150 and the scan at 60, so the two plotted lines fall
  // at different heights.
  std::vector<uint8_t> reference = std::vector<uint8_t>(600, 150), scan = std::vector<uint8_t>(600, 60);
  // Set to false, ScanLineSize becomes 1 and both line pointers become null; this is the case
  // where the view shows key zones only.
  bool lines = true;

  int Get(PollProperty p) override { return values[static_cast<int>(p)]; }
  // Only records the call; values is left as it was, so Get keeps returning the starting numbers.
  void Set(PollProperty p, int v) override {
    calls.push_back("Set " + std::to_string(static_cast<int>(p)) + " " + std::to_string(v));
  }
  int ConnectMode() override { return mode; }
  int ConnectAddress() override { return address; }
  int MotorPosition() override { return motor; }
  int KeyPosition(int k) override { return positions[k]; }
  int DefaultKeyPosition(int k) override { return defaults[k]; }
  void OptimizeKeyPositions(int on) override { calls.push_back("Optimize " + std::to_string(on)); }
  // Copying the defaults into positions means the dialog's refreshed key fields must show the
  // defaults after a reset.
  void ResetKeyPositions() override {
    calls.push_back("Reset");
    positions = defaults;
  }
  int NumberOfKeys() override { return keys; }
  int ScanLineSize() override { return lines ? 600 : 1; }
  const uint8_t* ReferenceLine() override { return lines ? reference.data() : nullptr; }
  const uint8_t* ScanLine() override { return lines ? scan.data() : nullptr; }
};

// TearDown of each fixture removes this folder with everything in it.
std::filesystem::path Scratch() { return ScratchFolder("zqpages"); }

// Tests compare window texts with the loaded resource string for an id, not with a fixed spelling.
std::string Text(int id) { return NBOSTR_LoadString(id); }

// The buffer starts empty, so a failed call yields an empty string; texts longer than 511
// characters are cut.
std::string WindowText(HWND hwnd) {
  char text[512] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// On a bad line index LB_GETTEXT fails and leaves the buffer untouched, so the result is an empty
// string.
std::string ListText(HWND list, int line) {
  char text[512] = "";
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
  return text;
}

// GetWindowRect gives screen coordinates; MapWindowPoints from the desktop (nullptr) converts both
// corners, the RECT's two POINTs, into the parent's client coordinates.
RECT RectIn(HWND child, HWND parent) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Sends the same WM_COMMAND a real button sends, with the control's handle, synchronously, so its
// effects can be checked as soon as the call returns.
void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A left click on the check box of a line of the key page's action list, as
// the page hears of it from its child.
void ClickCheckBox(HWND page, HWND list, int line) {
  // LB_GETITEMRECT gives the line in the list's client coordinates; LayOutCheckLine then finds the
  // check box inside it with the same layout the list draws with.
  RECT r{};
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
  const CheckLineLayout l = LayOutCheckLine(Box{r.left, r.top, r.right, r.bottom});
  // Three pixels in from the box's top-left corner, so the point falls inside the box and not on
  // its edge.
  POINT inCheck{l.checkBox.left + 3, l.checkBox.top + 3};
  // WM_PARENTNOTIFY carries the point in the parent's client coordinates, so the point is mapped
  // from the list to the page.
  MapWindowPoints(list, page, &inCheck, 1);
  SendMessageA(page, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(inCheck.x, inCheck.y));
}

// Builds a modeless settings dialog over fixture-owned key data, so each test can inspect both the
// windows and the working copy the key page edits.
class SettingsSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = Scratch();
    ini_ = (folder_ / "ZqCenter.ini").string();
    const char* labels[] = {"Preview", "Colour scan", "OCR", "Copy", "Fax", "E-mail"};
    for (int i = 0; i < kKeyCount; ++i) {
      keys_[i].Label = labels[i];
      // Each key's current action starts as its own index; the reset test expects exactly these
      // values back.
      work_.configs[i].CurAct = i;
    }
  }
  // The sheet is dropped before the profile because the sheet was handed a raw pointer to it
  // through data.profile.
  void TearDown() override {
    sheet_.reset();
    profile_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // printers is captured by value into the list function, so the sheet sees the same names on each
  // call; oemId reaches the key page, as in the five-key test.
  void Open(const std::string& ini, bool plain, std::vector<InstalledPrinter> printers = {}, int oemId = 0) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // store reads it.
    std::ofstream(ini_) << ini;
    profile_ = std::make_unique<IniProfileStore>(ini_);
    SettingsSheetData data;
    // The key page works on pointers to the fixture's labels, working copy and icons, so tests can
    // check its edits on these members directly.
    data.keyPage = KeyPageData{&keys_, {}, &work_, &icons_, oemId};
    data.profile = profile_.get();
    data.plainLayout = plain;
    data.printers = PrinterList{[printers] { return printers; }, [] { return std::string(); }};
    sheet_ = std::make_unique<CSettingsSheet>(GetModuleHandleA(nullptr), data);
    ASSERT_NE(sheet_->CreateModeless(nullptr), nullptr);
    ShowWindow(sheet_->Handle(), SW_SHOW);
    Settle();
  }
  HWND Tab() const { return GetDlgItem(sheet_->Handle(), IDC_SETTINGS_TAB); }
  // TCM_SETCURSEL sends no notifications, so the change a user makes is rebuilt by hand:
  // TCN_SELCHANGING before the switch and TCN_SELCHANGE after it, each through WM_NOTIFY to the
  // sheet.
  void SwitchTab(int index) {
    NMHDR header{Tab(), IDC_SETTINGS_TAB, static_cast<UINT>(TCN_SELCHANGING)};
    SendMessageA(sheet_->Handle(), WM_NOTIFY, IDC_SETTINGS_TAB, reinterpret_cast<LPARAM>(&header));
    SendMessageA(Tab(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    header.code = static_cast<UINT>(TCN_SELCHANGE);
    SendMessageA(sheet_->Handle(), WM_NOTIFY, IDC_SETTINGS_TAB, reinterpret_cast<LPARAM>(&header));
  }
  std::string Stored(const char* key) const { return IniProfile(ini_).GetString("ControlCenter", key, "<none>"); }

  std::filesystem::path folder_;
  std::string ini_;
  std::array<DefaultKey, kKeyCount> keys_;
  WorkingKeyConfigs work_;
  KeyIcons icons_;
  std::unique_ptr<IniProfileStore> profile_;
  std::unique_ptr<CSettingsSheet> sheet_;
};

TEST_F(SettingsSheetTest, PlainLayoutHasThreeTabsWithTheirPagesBelowTheTabRow) {
  Open("", true);
  EXPECT_EQ(WindowText(sheet_->Handle()), Text(10));
  EXPECT_EQ(WindowText(GetDlgItem(sheet_->Handle(), IDC_SETTINGS_HELP)), Text(75));
  ASSERT_EQ(SendMessageA(Tab(), TCM_GETITEMCOUNT, 0, 0), 3);
  const int texts[] = {64, 78, 90};
  RECT first{};
  SendMessageA(Tab(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  for (int i = 0; i < 3; ++i) {
    char text[64] = "";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(Tab(), TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::string(text), Text(texts[i])) << i;
    const HWND page = sheet_->Page(i)->Handle();
    // Both this rectangle and the one from TCM_GETITEMRECT are in the tab control's client
    // coordinates, so PagePlace can be checked against them directly.
    const RECT r = RectIn(page, Tab());
    const Box expected = PagePlace(Box{first.left, first.top, first.right, first.bottom}, r.right - r.left,
                                   r.bottom - r.top);
    EXPECT_EQ((Box{r.left, r.top, r.right, r.bottom}), expected) << i;
    EXPECT_EQ(IsWindowVisible(page) != FALSE, i == 0) << i;
    EXPECT_EQ(IsWindowEnabled(page) != FALSE, i == 0) << i;
  }
  // After the switch, the first page must be hidden and disabled and the third shown and enabled.
  SwitchTab(2);
  EXPECT_FALSE(IsWindowVisible(sheet_->Page(0)->Handle()));
  EXPECT_FALSE(IsWindowEnabled(sheet_->Page(0)->Handle()));
  EXPECT_TRUE(IsWindowVisible(sheet_->Page(2)->Handle()));
  EXPECT_TRUE(IsWindowEnabled(sheet_->Page(2)->Handle()));
}

// With the key page turned off in the skinned layout, the sheet has only the printer tab and no
// mail page, yet OK still writes EmaiIndex back as 7 and the only listed printer as PrinterDriver.
TEST_F(SettingsSheetTest, WithoutTheKeyPageInTheSkinnedLayoutThePrinterPageIsAloneAndEmaiIndexStays) {
  Open("[ControlCenter]\nShowKeyPage=0\nEmaiIndex=7\n", false, {{"Office Laser", true}});
  ASSERT_EQ(SendMessageA(Tab(), TCM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(sheet_->Page(0), sheet_->PrinterPage());
  EXPECT_TRUE(IsWindowVisible(sheet_->PrinterPage()->Handle()));
  EXPECT_EQ(sheet_->KeyPage(), nullptr);
  EXPECT_EQ(sheet_->MailPage(), nullptr);
  Click(sheet_->Handle(), IDOK);
  // OK destroys the sheet's window, so its handle reads null afterwards.
  EXPECT_EQ(sheet_->Handle(), nullptr);
  EXPECT_EQ(Stored("EmaiIndex"), "7");
  EXPECT_EQ(Stored("PrinterDriver"), "Office Laser");
  EXPECT_EQ(Stored("ShowKeyPage"), "0");
}

TEST_F(SettingsSheetTest, PrinterAndFaxChoicesAreShownAndStoredOnOk) {
  const std::vector<InstalledPrinter> printers{{"Office Laser", false}, {"Fax A", false}, {"Fax B", false}};
  Open("[ControlCenter]\nPrinterDriver=office laser\n", true, printers);
  const HWND page = sheet_->PrinterPage()->Handle();
  EXPECT_EQ(WindowText(GetDlgItem(page, IDC_PRINTER_FRAME)), Text(76));
  EXPECT_EQ(WindowText(GetDlgItem(page, IDC_FAX_FRAME)), Text(77));
  for (int id : {IDC_PRINTER_COMBO, IDC_FAX_COMBO}) {
    ASSERT_EQ(SendDlgItemMessageA(page, id, CB_GETCOUNT, 0, 0), 3);
    char text[64] = "";
    SendDlgItemMessageA(page, id, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Fax A") << "enumeration order";
  }
  EXPECT_EQ(SendDlgItemMessageA(page, IDC_PRINTER_COMBO, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendDlgItemMessageA(page, IDC_FAX_COMBO, CB_GETCURSEL, 0, 0), 2) << "the last name with Fax";
  Click(sheet_->Handle(), IDOK);
  EXPECT_EQ(Stored("PrinterDriver"), "Office Laser") << "the list's own spelling";
  EXPECT_EQ(Stored("FaxDriver"), "Fax B");
  EXPECT_EQ(Stored("EmaiIndex"), "0");
  EXPECT_EQ(Stored("ShowKeyPage"), "1");
}

// With no printers both lists stay empty, and OK replaces the old names with empty strings.
TEST_F(SettingsSheetTest, WithoutPrintersBothListsStayEmptyAndOkStoresEmptyNames) {
  Open("[ControlCenter]\nPrinterDriver=Gone\nFaxDriver=Gone Fax\n", true);
  const HWND page = sheet_->PrinterPage()->Handle();
  EXPECT_EQ(SendDlgItemMessageA(page, IDC_PRINTER_COMBO, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendDlgItemMessageA(page, IDC_FAX_COMBO, CB_GETCOUNT, 0, 0), 0);
  Click(sheet_->Handle(), IDOK);
  EXPECT_EQ(Stored("PrinterDriver"), "");
  EXPECT_EQ(Stored("FaxDriver"), "");
}

// Cancel writes ShowKeyPage only, so EmaiIndex keeps 5 and PrinterDriver stays missing. Reopening
// on the same file and pressing OK shows that 5 is brought down to 1 before it is stored.
TEST_F(SettingsSheetTest, EmailPageShowsAClampedIndexAndCancelWritesOnlyShowKeyPage) {
  Open("[ControlCenter]\nEmaiIndex=5\n", true, {{"Office Laser", false}});
  const HWND page = sheet_->MailPage()->Handle();
  EXPECT_EQ(WindowText(GetDlgItem(page, IDC_MAIL_FRAME)), Text(91));
  EXPECT_EQ(WindowText(GetDlgItem(page, IDC_MAIL_TEXT)), Text(92));
  EXPECT_EQ(WindowText(GetDlgItem(page, IDC_MAIL_COMBO)), "Netscape Communicator");
  Click(sheet_->Handle(), IDCANCEL);
  EXPECT_EQ(Stored("EmaiIndex"), "5");
  EXPECT_EQ(Stored("PrinterDriver"), "<none>");
  EXPECT_EQ(Stored("ShowKeyPage"), "1");
  Open("[ControlCenter]\nEmaiIndex=5\n", true);
  Click(sheet_->Handle(), IDOK);
  EXPECT_EQ(Stored("EmaiIndex"), "1");
}

TEST_F(SettingsSheetTest, KeyPageEditsTheWorkingCopy) {
  work_.configs[3].paths = {"C:\\apps\\A.exe", "C:\\apps\\B.exe"};
  work_.configs[3].names = {"A", "B"};
  work_.configs[3].CurAct = 7;
  // One icon per extra application; the test checks that this vector shrinks and grows in step
  // with paths.
  icons_[3] = {nullptr, nullptr};
  Open("", true);
  CKeyAppPage& keyPage = *sheet_->KeyPage();
  const HWND page = keyPage.Handle();
  const HWND list = GetDlgItem(page, IDC_ACTION_LIST), assignments = GetDlgItem(page, IDC_ASSIGNMENTS);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_ACTION_PLACE)));
  // The placeholder stays hidden, and the action list sits on its left edge.
  EXPECT_EQ(RectIn(list, page).left, RectIn(GetDlgItem(page, IDC_ACTION_PLACE), page).left);
  EXPECT_EQ(SendDlgItemMessageA(page, IDC_KEY_SELECTOR, CB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(ListText(assignments, 3), Text(16) + " 4:B");
  EXPECT_EQ(ListText(assignments, 0), Text(16) + " 1:Preview");

  // CB_SETCURSEL does not notify, so CBN_SELCHANGE is sent by hand to load key 4's actions.
  SendDlgItemMessageA(page, IDC_KEY_SELECTOR, CB_SETCURSEL, 3, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_KEY_SELECTOR, CBN_SELCHANGE), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 8);
  EXPECT_EQ(keyPage.Actions().GetCheckedIndex(), 7);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 7);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_REMOVE_APP)));

  Click(page, IDC_REMOVE_APP);
  EXPECT_EQ(work_.configs[3].CurAct, 3) << "the removed application was the current action";
  EXPECT_EQ(work_.configs[3].names, (std::vector<std::string>{"A"}));
  EXPECT_EQ(icons_[3].size(), 1u);
  EXPECT_TRUE(work_.changed[3]);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 7);
  EXPECT_EQ(keyPage.Actions().GetCheckedIndex(), 3);
  EXPECT_EQ(ListText(assignments, 3), Text(16) + " 4:Copy");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_REMOVE_APP)));

  ClickCheckBox(page, list, 6);
  EXPECT_EQ(work_.configs[3].CurAct, 6) << "a click on the check box marks the line";
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 6);
  EXPECT_EQ(ListText(assignments, 3), Text(16) + " 4:A");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_REMOVE_APP)));

  // The space bar moves only the check mark; CurAct stays at 6.
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  SendMessageA(list, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(keyPage.Actions().GetCheckedIndex(), 1) << "the space bar marks the selected line";
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "and leaves the selection";
  EXPECT_EQ(work_.configs[3].CurAct, 6) << "without a notification";

  // The test program's own path is used as the chosen application, so an icon can be taken from a
  // file that surely exists, and no file dialog opens.
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  keyPage.SetProgramChooser([&](HWND) { return std::string(self); });
  // Adding appends both a path and an icon, giving 8 lines, and leaves the current action at 6.
  Click(page, IDC_ADD_APP);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 8);
  EXPECT_EQ(work_.configs[3].paths.back(), self);
  EXPECT_EQ(icons_[3].size(), 2u);
  EXPECT_EQ(work_.configs[3].CurAct, 6) << "adding leaves the current action";
  // GetIconInfo creates copies of the icon's bitmaps that the caller must delete, hence the two
  // DeleteObject calls.
  Click(page, IDC_ADD_APP);
  ASSERT_EQ(icons_[3].size(), 3u);
  const HICON added = icons_[3].back();
  ICONINFO info{};
  ASSERT_TRUE(added && GetIconInfo(added, &info));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  SendMessageA(list, LB_SETCURSEL, 8, 0);
  Click(page, IDC_REMOVE_APP);
  EXPECT_EQ(icons_[3].size(), 2u);
  EXPECT_FALSE(GetIconInfo(added, &info)) << "an application added and removed here takes its icon along";

  Click(page, IDC_RESET_KEYS);
  for (int i = 0; i < kKeyCount; ++i) {
    EXPECT_EQ(work_.configs[i].CurAct, i);
    EXPECT_TRUE(work_.changed[i]);
  }
  EXPECT_EQ(keyPage.Actions().GetCheckedIndex(), 3);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_REMOVE_APP)));
  EXPECT_EQ(ListText(assignments, 3), Text(16) + " 4:Copy");
}

// In the five-key edition the selector offers 5 keys while the assignment list keeps 6 lines. Each
// line's swatch, placed by KeySwatch inside its item rectangle, is filled with that key's colour
// from kKeyColours and has a black pixel at its top-left corner.
TEST_F(SettingsSheetTest, KeyColoursInTheAssignmentListAndTheFiveKeySelector) {
  Open("", true, {}, kFiveKeyEdition);
  const HWND page = sheet_->KeyPage()->Handle();
  const HWND assignments = GetDlgItem(page, IDC_ASSIGNMENTS);
  EXPECT_EQ(SendDlgItemMessageA(page, IDC_KEY_SELECTOR, CB_GETCOUNT, 0, 0), 5);
  ASSERT_EQ(SendMessageA(assignments, LB_GETCOUNT, 0, 0), 6);
  for (int i = 0; i < kKeyCount; ++i) {
    RECT r{};
    SendMessageA(assignments, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    const Box s = KeySwatch(Box{r.left, r.top, r.right, r.bottom});
    const Rgb c = kKeyColours[i];
    EXPECT_EQ(Probe(assignments, (s.left + s.right) / 2, (s.top + s.bottom) / 2), RGB(c.red, c.green, c.blue)) << i;
    EXPECT_EQ(Probe(assignments, s.left, s.top), RGB(0, 0, 0)) << i << ": framed";
  }
}

// Runs a whole main dialog whose polling goes to QuietPoll, and whose debug queries go to fake_,
// with an empty printer list whatever printers the machine has.
class DebugDialogTest : public ::testing::Test {
 protected:
  // By default Debug=1, so a double click opens the debug dialog; the advice test starts from
  // NoMoreSppMsg=0 instead and expects 1 after its box is checked.
  void Open(const std::string& ini = "[ControlCenter]\nDebug=1\nNoMoreSppMsg=1\n") {
    folder_ = Scratch();
    ini_ = (folder_ / "ZqCenter.ini").string();
    std::ofstream(ini_) << ini;
    dialog_ = std::make_unique<CControlCenterDlg>(GetModuleHandleA(nullptr), ini_, &poll_, 24);
    dialog_->UseDebugPoll(&fake_);
    dialog_->UsePrinters(PrinterList{[] { return std::vector<InstalledPrinter>{}; }, [] { return std::string(); }});
    ASSERT_NE(dialog_->CreateModeless(nullptr), nullptr);
    ShowWindow(dialog_->Handle(), SW_SHOW);
    Settle();
  }
  // Some tests destroy the main window themselves, so the window is destroyed here only if it
  // still exists.
  void TearDown() override {
    if (dialog_ && dialog_->Handle()) DestroyWindow(dialog_->Handle());
    dialog_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Returns null when the double click did not make a debug dialog.
  HWND OpenDebug() {
    SendMessageA(dialog_->Handle(), WM_LBUTTONDBLCLK, 0, 0);
    Settle();
    return dialog_->DebugDialog() ? dialog_->DebugDialog()->Handle() : nullptr;
  }
  // Despite its name, this sends synchronously; which picks one of the dialog's registered
  // messages. In these tests 0 carries a key press (6 being an idle tick), 1 a refresh, and 2 a
  // status that can add a trace line or show the advice.
  void Post(int which, int wParam, int lParam = 0) {
    SendMessageA(dialog_->Handle(), dialog_->RegisteredMessage(which), static_cast<WPARAM>(wParam), lParam);
  }

  QuietPoll poll_;
  FakeDebugPoll fake_;
  std::unique_ptr<CControlCenterDlg> dialog_;
  std::filesystem::path folder_;
  std::string ini_;
};

// A trace message arriving while no debug dialog exists must not create one.
TEST_F(DebugDialogTest, DoubleClicksDoNothingWithoutTheDebugSwitch) {
  Open("[ControlCenter]\nDebug=0\n");
  EXPECT_EQ(OpenDebug(), nullptr);
  Post(2, 0);  // traces with the dialog closed
  EXPECT_EQ(dialog_->DebugDialog(), nullptr);
}

// The dialog is topmost, with its bottom-right corner on the work area's. Each field shows its
// fake value, and its spin has the range spinMinimum..maximum. Read-only fields have disabled
// spins. Mode 4 reads "EPP", and address 0x378 is shown in hex as "378".
TEST_F(DebugDialogTest, FieldsShowThePollersPropertiesWithTheirRanges) {
  Open();
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(GetWindowLongPtrA(d, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT work{}, window{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(d, &window);
  EXPECT_EQ(window.right, work.right);
  EXPECT_EQ(window.bottom, work.bottom);
  EXPECT_EQ(WindowText(GetDlgItem(d, IDC_LANGUAGE)), LanguageName(dialog_->Language()));
  for (int i = 0; i < kPollPropertyCount; ++i) {
    const PollField& f = PollFields()[i];
    EXPECT_EQ(GetDlgItemInt(d, f.control, nullptr, TRUE), static_cast<UINT>(fake_.values[i])) << f.control;
    int low = 0, high = 0;
    // UDM_GETRANGE32 writes the low and high limits through the two pointers passed in wParam and
    // lParam.
    SendDlgItemMessageA(d, f.spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, f.spinMinimum) << f.spin;
    EXPECT_EQ(high, f.maximum) << f.spin;
    EXPECT_EQ((GetWindowLongPtrA(GetDlgItem(d, f.control), GWL_STYLE) & ES_READONLY) != 0, f.readOnly) << f.control;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, f.spin)) == FALSE, f.readOnly) << f.spin;
  }
  EXPECT_EQ(WindowText(GetDlgItem(d, IDC_CONNECT_MODE)), "EPP");
  EXPECT_EQ(WindowText(GetDlgItem(d, IDC_CONNECT_ADDR)), "378");
  EXPECT_EQ(GetDlgItemInt(d, IDC_MOTOR_POS, nullptr, TRUE), 120u);
  for (int k = 0; k < kKeyCount; ++k) {
    EXPECT_EQ(GetDlgItemInt(d, IDC_KEY_POS0 + k, nullptr, TRUE), static_cast<UINT>(fake_.positions[k]));
    EXPECT_EQ(GetDlgItemInt(d, IDC_DEFAULT_KEY_POS0 + k, nullptr, TRUE), static_cast<UINT>(fake_.defaults[k]));
  }
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_OPTIMIZE_KEY_POS)));
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_INVOKE_APP), BST_CHECKED);
}

// Apply calls Set once per field, in index order, with the numbers shown. One field out of range,
// or an empty field, stops the whole apply before any setter runs and puts the focus on that
// field.
TEST_F(DebugDialogTest, ApplyCallsTheSettersInOrderAndRefusesABadField) {
  Open();
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  const int shown[] = {750, 40, 300, 2, 7, 25};
  for (int i = 0; i < kPollPropertyCount; ++i) SetDlgItemInt(d, PollFields()[i].control, shown[i], TRUE);
  Click(d, IDC_APPLY);
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"Set 0 750", "Set 1 40", "Set 2 300", "Set 3 2", "Set 4 7",
                                                   "Set 5 25"}));
  fake_.calls.clear();
  SetDlgItemInt(d, 1065, 101, TRUE);
  Click(d, IDC_APPLY);
  EXPECT_TRUE(fake_.calls.empty()) << "pixel gap 101 is out of range";
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 1065));
  SetDlgItemTextA(d, 1065, "");
  Click(d, IDC_APPLY);
  EXPECT_TRUE(fake_.calls.empty()) << "an empty field";
}

// Reset calls ResetKeyPositions once and refills the key fields, which now show the defaults. The
// invoke-application box drives the controller at once but reaches the ini only when the main
// window is destroyed.
TEST_F(DebugDialogTest, ButtonsResetPositionsAndSwitchInvokeApplication) {
  Open();
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  Click(d, IDC_RESET_KEY_POS);
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"Reset"}));
  for (int k = 0; k < kKeyCount; ++k) {
    EXPECT_EQ(GetDlgItemInt(d, IDC_KEY_POS0 + k, nullptr, TRUE), static_cast<UINT>(fake_.defaults[k]));
  }
  // CheckDlgButton changes the box without notifying, so the following Click delivers the
  // BN_CLICKED the dialog reacts to.
  CheckDlgButton(d, IDC_INVOKE_APP, BST_UNCHECKED);
  Click(d, IDC_INVOKE_APP);
  EXPECT_FALSE(dialog_->Controller().InvokeApp());
  DestroyWindow(dialog_->Handle());
  EXPECT_EQ(IniProfile(ini_).GetString("ControlCenter", "InvokeApp", "<none>"), "0") << "saved at shut-down";
}

// BM_CLICK toggles the box and notifies. While a field is bad the setting stays true and the box
// is put back to checked; once the field is valid, the same click turns the setting off.
TEST_F(DebugDialogTest, InvokeApplicationBoxShowsTheSettingWhenAFieldIsBad) {
  Open();
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  SetDlgItemInt(d, 1065, 101, TRUE);  // pixel gap out of range
  SendDlgItemMessageA(d, IDC_INVOKE_APP, BM_CLICK, 0, 0);
  EXPECT_TRUE(dialog_->Controller().InvokeApp());
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_INVOKE_APP), BST_CHECKED) << "the box shows the unchanged setting";
  SetDlgItemInt(d, 1065, 7, TRUE);
  SendDlgItemMessageA(d, IDC_INVOKE_APP, BM_CLICK, 0, 0);
  EXPECT_FALSE(dialog_->Controller().InvokeApp());
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_INVOKE_APP), BST_UNCHECKED);
}

TEST_F(DebugDialogTest, EventListKeepsTheLatestLines) {
  Open();
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  const HWND events = GetDlgItem(d, IDC_EVENT_LIST);
  Click(d, IDC_RESET_EVENTS);
  for (int i = 0; i < kEventListLines + 10; ++i) dialog_->DebugDialog()->TraceLine("line " + std::to_string(i) + "\n");
  ASSERT_EQ(SendMessageA(events, LB_GETCOUNT, 0, 0), kEventListLines);
  EXPECT_EQ(ListText(events, 0), "line 10");
  EXPECT_EQ(ListText(events, kEventListLines - 1), "line " + std::to_string(kEventListLines + 9));
  EXPECT_EQ(SendMessageA(events, LB_GETCURSEL, 0, 0), kEventListLines - 1) << "the newest line is selected";
}

// Status 0 adds the line "scanner not found" and selects it. A refresh rereads mode and motor, so
// mode 5 now reads "USB" and the motor field reads 77. Reset empties the list.
TEST_F(DebugDialogTest, EventListShowsTheTracesAndRefreshFollowsPollMessages) {
  Open();
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  const HWND events = GetDlgItem(d, IDC_EVENT_LIST);
  Post(2, 0);
  const int count = static_cast<int>(SendMessageA(events, LB_GETCOUNT, 0, 0));
  ASSERT_GE(count, 1);
  bool found = false;
  for (int i = 0; i < count; ++i) found |= ListText(events, i) == "scanner not found";
  EXPECT_TRUE(found);
  EXPECT_EQ(SendMessageA(events, LB_GETCURSEL, 0, 0), count - 1) << "the new line is selected";
  fake_.mode = 5;
  fake_.motor = 77;
  Post(1, 6);
  EXPECT_EQ(WindowText(GetDlgItem(d, IDC_CONNECT_MODE)), "USB");
  EXPECT_EQ(GetDlgItemInt(d, IDC_MOTOR_POS, nullptr, TRUE), 77u);
  Click(d, IDC_RESET_EVENTS);
  EXPECT_EQ(SendMessageA(events, LB_GETCOUNT, 0, 0), 0);
}

// All markers start grey. After key 2 is pressed and the view refreshed, an idle tick (6) with
// another refresh leaves key 2's marker red.
TEST_F(DebugDialogTest, MarkerShowsTheLastKeyPressedThroughIdleTicks) {
  Open("[ControlCenter]\nDebug=1\nInvokeApp=0\n");
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  // Reads the centre pixel of key k's marker control.
  auto marker = [&](int k) {
    const HWND m = GetDlgItem(d, IDC_KEY_MARKER0 + k);
    RECT r{};
    GetClientRect(m, &r);
    return Probe(m, r.right / 2, r.bottom / 2);
  };
  for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(marker(k), RGB(128, 128, 128)) << k;
  Post(0, 2);
  Post(1, 6);
  Post(0, 6);  // an idle tick: no key
  Post(1, 6);
  for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(marker(k), k == 2 ? RGB(255, 0, 0) : RGB(128, 128, 128)) << k;
}

// A second double click destroys the first debug dialog and makes a new one. OK closes it and
// clears DebugDialog, and a later trace goes nowhere.
TEST_F(DebugDialogTest, SecondDoubleClickMakesANewDialogAndOkClosesIt) {
  Open();
  const HWND first = OpenDebug();
  ASSERT_NE(first, nullptr);
  const HWND second = OpenDebug();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsWindow(first));
  Click(second, IDOK);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(dialog_->DebugDialog(), nullptr);
  Post(2, 3);  // traces after the dialog closed go nowhere
}

// A plot with the view's size, 600 samples and 6 keys gives the expected places. Each key zone has
// a green mark at x+1 near the top and black at x+w/12. The reference (150) is drawn in cyan and
// the scan (60) in yellow at the plot's sample points.
TEST_F(DebugDialogTest, ScanLineViewDrawsTheKeyZonesAndBothLines) {
  Open();
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  const HWND view = GetDlgItem(d, IDC_SCAN_LINE_VIEW);
  ASSERT_NE(view, nullptr);
  char className[32] = "";
  GetClassNameA(view, className, sizeof className);
  EXPECT_STREQ(className, "WaveWnd");
  const RECT frame = RectIn(GetDlgItem(d, IDC_SCAN_LINE_FRAME), d), placed = RectIn(view, d);
  EXPECT_TRUE(EqualRect(&frame, &placed));
  RECT client{};
  GetClientRect(view, &client);
  const int w = client.right, h = client.bottom;
  const ScanLinePlot plot(w, h, 600, 6);
  const std::vector<int> zones = plot.KeyZones();
  ASSERT_EQ(zones.size(), 6u);
  // For example, with w = 600 this is 50 pixels right of each zone's line.
  const int between = w / 12;
  for (int x : zones) {
    EXPECT_EQ(Probe(view, x + 1, 2), RGB(0, 255, 0)) << x;
    EXPECT_EQ(Probe(view, x + between, 2), RGB(0, 0, 0)) << x;
    // Maps a pixel column to one of the 600 samples: with w = 480 and x+between = 120, the sample
    // is 600*120/480 = 150.
    const int sample = 600 * (x + between) / w;
    const auto ref = plot.Sample(sample, 150), scan = plot.Sample(sample, 60);
    EXPECT_EQ(Probe(view, ref->x, ref->y), RGB(0, 255, 255)) << x;
    EXPECT_EQ(Probe(view, scan->x, scan->y), RGB(255, 255, 0)) << x;
  }
  // The reading box is an 80 by 20 child in the view's bottom-right corner. A mouse move writes
  // the plot's Reading at that point as "x,y".
  const HWND reading = GetDlgItem(view, IDC_LINE_READING);
  const RECT r = RectIn(reading, view);
  EXPECT_EQ(r.right - r.left, 80);
  EXPECT_EQ(r.bottom - r.top, 20);
  EXPECT_EQ(r.right, w);
  EXPECT_EQ(r.bottom, h);
  SendMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(w / 2, h / 4));
  const PlotPoint under = *plot.Reading(w / 2, h / 4);
  EXPECT_EQ(WindowText(reading), std::to_string(under.x) + "," + std::to_string(under.y));

  // A 0 by 0 view gives no reading, so the text from the earlier move stays.
  SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
  SendMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(WindowText(reading), std::to_string(under.x) + "," + std::to_string(under.y))
      << "a collapsed view reads nothing";
}

// With no lines and 5 keys, each zone is green at mid height, and the column a tenth of the width
// to its right stays black. The column is checked from the top down to 20 pixels above the bottom,
// where the reading box is.
TEST_F(DebugDialogTest, WithoutLinesTheViewShowsOnlyTheKeyZones) {
  fake_.lines = false;
  fake_.keys = 5;
  Open();
  const HWND d = OpenDebug();
  ASSERT_NE(d, nullptr);
  const HWND view = GetDlgItem(d, IDC_SCAN_LINE_VIEW);
  RECT client{};
  GetClientRect(view, &client);
  const ScanLinePlot plot(client.right, client.bottom, 1, 5);
  for (int x : plot.KeyZones()) {
    EXPECT_EQ(Probe(view, x, client.bottom / 2), RGB(0, 255, 0)) << x;
    for (int y = 0; y < client.bottom - 20; y += 3) {
      ASSERT_EQ(Probe(view, x + client.right / 10, y), RGB(0, 0, 0)) << x << "," << y;
    }
  }
}

// Drives the modal settings dialog of a running main dialog from a thread
// timer: key 4 (index 3) gets its extra application, then OK.
struct SheetDriver {
  // Static because a thread timer callback gets no user data; the test resets both flags before
  // starting the timer.
  static inline bool done = false, foundKeyPage = false;
  // With a null window, SetTimer's callback is dispatched by whatever message loop runs on this
  // thread, here the settings dialog's modal loop. The sheet is found by dialog class "#32770" and
  // title Text(10).
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND sheet = FindWindowA("#32770", NBOSTR_LoadString(10));
    if (!sheet || done) return;
    const HWND tab = GetDlgItem(sheet, IDC_SETTINGS_TAB);
    HWND page = nullptr, list = nullptr;
    // Looks among the tab control's child dialogs for the one that has the action list.
    while (!list && (page = FindWindowExA(tab, page, "#32770", nullptr)) != nullptr) {
      list = GetDlgItem(page, IDC_ACTION_LIST);
    }
    // Set before either outcome, so later ticks return at once even on the cancel path, which
    // keeps its timer.
    done = true;
    foundKeyPage = list != nullptr;
    if (!list) {
      SendMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    KillTimer(nullptr, id);
    SendDlgItemMessageA(page, IDC_KEY_SELECTOR, CB_SETCURSEL, 3, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_KEY_SELECTOR, CBN_SELCHANGE), 0);
    ClickCheckBox(page, list, 6);
    SendMessageA(sheet, WM_COMMAND, IDOK, 0);
  }
};

// Key 4 starts on action 3 with one extra application, a batch file. After the settings dialog
// marks it, CurAct is 6 both in memory and in the ini, ExtraAct0 is unchanged, and LoadKeyConfig
// reads 6 again. A press of key index 3 must then run the script.
TEST_F(DebugDialogTest, SettingsDialogSavesANewAssignmentThatTheNextPressUses) {
  folder_ = Scratch();
  const std::filesystem::path marker = folder_ / "pressed.txt";
  const std::filesystem::path script = folder_ / "press.bat";
  // The script writes "pressed" into the marker file; the file's existence is what the end of the
  // test checks.
  std::ofstream(script) << "@echo pressed> \"" << marker.string() << "\"\r\n";
  Open("[ControlCenter]\nNoMoreSppMsg=1\n[KeyAttrib3]\nCurAct=3\nExtraActCount=1\nExtraAct0=" + script.string() + "\n");
  ASSERT_EQ(dialog_->KeyConfigs()[3].CurAct, 3);
  SheetDriver::done = SheetDriver::foundKeyPage = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &SheetDriver::Tick);
  // This send returns only after the modal settings dialog ends, which the timer's Tick does with
  // OK or Cancel.
  Click(dialog_->Handle(), IDC_SETTINGS);
  KillTimer(nullptr, timer);
  ASSERT_TRUE(SheetDriver::done) << "the settings dialog did not open";
  ASSERT_TRUE(SheetDriver::foundKeyPage) << "the settings dialog has no key page";
  EXPECT_EQ(dialog_->KeyConfigs()[3].CurAct, 6);
  EXPECT_EQ(IniProfile(ini_).GetString("KeyAttrib3", "CurAct", "<none>"), "6");
  EXPECT_EQ(IniProfile(ini_).GetString("KeyAttrib3", "ExtraAct0", "<none>"), script.string());
  IniProfileStore saved(ini_);
  // The first function reports whether a path exists on disk; the second returns "press" for any
  // path.
  const KeyConfigEnvironment env{[](const std::string& p) { return std::filesystem::exists(p); },
                                 [](const std::string&) { return std::string("press"); }};
  EXPECT_EQ(LoadKeyConfig(saved, env)[3].CurAct, 6) << "what the next run reads";
  Post(0, 3);
  // The script runs apart from the test, so the marker is awaited for up to 200 rounds of 50 ms,
  // about 10 seconds, pumping messages in between.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) {
    PumpPending();
    Sleep(50);
  }
  EXPECT_TRUE(std::filesystem::exists(marker)) << "the press opened the key's new application";
}

}  // namespace

namespace {

// Checks the box of the EPP advice (179: text 1106, check box 1107), the
// main dialog's modal popup, and closes its window.
struct AdviceCloser {
  static inline HWND owner = nullptr;
  static inline bool seen = false;
  static inline std::string text, checkText;
  // GetLastActivePopup returns the owner itself while no popup is open, so the callback waits
  // until one appears, then records its texts, checks the box and closes it.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND advice = GetLastActivePopup(owner);
    if (!advice || advice == owner) return;
    seen = true;
    KillTimer(nullptr, id);
    text = WindowText(GetDlgItem(advice, 1106));
    checkText = WindowText(GetDlgItem(advice, 1107));
    CheckDlgButton(advice, 1107, BST_CHECKED);
    SendMessageA(advice, WM_CLOSE, 0, 0);
  }
};

// With NoMoreSppMsg=0, status 8 shows the advice modally, and the send returns once it is closed.
// The advice text reads Text(88) and the box Text(89). Closing it by WM_CLOSE, with the box
// checked, still stores NoMoreSppMsg=1.
TEST_F(DebugDialogTest, ClosingTheEppAdviceKeepsItsCheckBox) {
  Open("[ControlCenter]\nNoMoreSppMsg=0\n");
  AdviceCloser::owner = dialog_->Handle();
  AdviceCloser::seen = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &AdviceCloser::Tick);
  Post(2, 8);
  KillTimer(nullptr, timer);
  ASSERT_TRUE(AdviceCloser::seen);
  EXPECT_EQ(AdviceCloser::text, Text(88));
  EXPECT_EQ(AdviceCloser::checkText, Text(89));
  EXPECT_EQ(IniProfile(ini_).GetString("ControlCenter", "NoMoreSppMsg", "<none>"), "1");
}

}  // namespace
