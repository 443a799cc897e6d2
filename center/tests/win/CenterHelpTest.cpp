// The program's help from both dialogs: their Help buttons and F1 open the
// help file beside the program in the system's help viewer, the viewer
// closes with the main dialog, and a missing help file is reported by its
// name.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CControlCenterDlg.h"
#include "CenterResources.h"
#include "HelpFile.h"
#include "NimboStr.h"
#include "ThreadDialog.h"
#include "WindowTestKit.h"

namespace {

constexpr char kHelpTitle[] = "Control Center - Hilfe";
constexpr char kMainTopic[] = "Das Hauptfenster";
constexpr char kSettingsTopic[] = "Die Einstellungen";
constexpr int kMessageBoxText = 0xFFFF;

struct QuietPoll : PollPort {
  int EnablePoll(bool on) override { return on ? 3 : 2; }
  void PollEnd() override {}
  void Beep(int, int) override {}
};

std::string WindowText(HWND hwnd) {
  char text[512] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The help viewer's window on this thread, waiting for it up to 3 s; null
// when none is shown.
HWND HelpViewer(int waitMs = 3000) {
  for (int waited = 0;; waited += 50) {
    if (const HWND viewer = HelpFile::ShownViewer()) return viewer;
    if (waited >= waitMs) return nullptr;
    PumpFor(50);
  }
}

BOOL CALLBACK TakeTree(HWND hwnd, LPARAM found) {
  char name[32] = "";
  if (!GetClassNameA(hwnd, name, sizeof name) || strcmp(name, WC_TREEVIEWA)) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

// The titles in the viewer's table of contents.
std::vector<std::string> ContentsTitles(HWND viewer) {
  HWND tree = nullptr;
  EnumChildWindows(viewer, TakeTree, reinterpret_cast<LPARAM>(&tree));
  std::vector<std::string> titles;
  auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (; tree && item; item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                        reinterpret_cast<LPARAM>(item)))) {
    char text[128] = "";
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    titles.push_back(text);
  }
  return titles;
}

// The viewer that a request for help from `dialog` opened: shown, owned by
// the dialog, with the help's title and the topic among its contents. It is
// closed again.
void ExpectViewerFor(HWND dialog, const char* topic, const char* how) {
  const HWND viewer = HelpViewer();
  ASSERT_NE(viewer, nullptr) << how << " opened no help viewer";
  EXPECT_EQ(WindowText(viewer), kHelpTitle) << how;
  EXPECT_EQ(GetWindow(viewer, GW_OWNER), dialog) << how;
  const auto titles = ContentsTitles(viewer);
  EXPECT_NE(std::find(titles.begin(), titles.end(), topic), titles.end()) << how;
  SendMessageA(viewer, WM_CLOSE, 0, 0);
  EXPECT_EQ(HelpViewer(0), nullptr) << how;
}

void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// F1 pressed on the keyboard while a control of the dialog has the focus.
void PressF1(HWND dialog, int focusId) {
  SetForegroundWindow(dialog);
  SetFocus(GetDlgItem(dialog, focusId));
  INPUT keys[2]{};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_F1;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  Settle();
}

class CenterHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = ScratchFolder("zqhelp");
    const std::string profile = (folder_ / "ZqCenter.ini").string();
    std::ofstream(profile) << "[ControlCenter]\nNoMoreSppMsg=1\n";
    dialog_ = std::make_unique<CControlCenterDlg>(GetModuleHandleA(nullptr), profile, &poll_, 24);
    dialog_->ForceLayout(true);
    ASSERT_NE(dialog_->CreateModeless(nullptr), nullptr);
    ShowWindow(dialog_->Handle(), SW_SHOW);
    Settle();
  }
  void TearDown() override {
    if (dialog_ && dialog_->Handle()) DestroyWindow(dialog_->Handle());
    dialog_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  QuietPoll poll_;
  std::unique_ptr<CControlCenterDlg> dialog_;
  std::filesystem::path folder_;
};

TEST_F(CenterHelp, HelpButtonAndF1OfTheMainDialogOpenItsTopicUntilTheDialogEnds) {
  const HWND main = dialog_->Handle();
  Click(main, IDC_HELP_BUTTON);
  ExpectViewerFor(main, kMainTopic, "the Help button");
  PressF1(main, IDC_SETTINGS);
  ExpectViewerFor(main, kMainTopic, "F1");

  Click(main, IDC_HELP_BUTTON);
  ASSERT_NE(HelpViewer(), nullptr);
  DestroyWindow(main);
  dialog_.reset();
  EXPECT_EQ(HelpViewer(0), nullptr) << "the viewer outlived the program's dialog";
}

// Asks for help in the modal settings dialog, by its Help button and by F1,
// checking the viewer each time, then cancels the dialog.
struct SettingsHelpDriver {
  static inline bool done = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND sheet = FindThreadDialog(GetCurrentThreadId(), IDC_SETTINGS_HELP);
    if (!sheet || done) return;
    done = true;
    KillTimer(nullptr, id);
    Click(sheet, IDC_SETTINGS_HELP);
    ExpectViewerFor(sheet, kSettingsTopic, "the Help button");
    PressF1(sheet, IDOK);
    ExpectViewerFor(sheet, kSettingsTopic, "F1");
    SendMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
  }
};

TEST_F(CenterHelp, HelpButtonAndF1OfTheSettingsDialogOpenItsTopic) {
  SettingsHelpDriver::done = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &SettingsHelpDriver::Tick);
  Click(dialog_->Handle(), IDC_SETTINGS);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(SettingsHelpDriver::done) << "the settings dialog did not open";
}

// Keeps the text of the message box that appears and closes it.
struct MessageBoxReader {
  static inline std::string text;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND box = FindThreadDialog(GetCurrentThreadId(), kMessageBoxText);
    if (!box) return;
    KillTimer(nullptr, id);
    text = WindowText(GetDlgItem(box, kMessageBoxText));
    SendMessageA(box, WM_COMMAND, IDOK, 0);
  }
};

TEST_F(CenterHelp, MissingHelpFileIsReportedByItsName) {
  const std::string missing = (folder_ / "ZqCenter.chm").string();
  dialog_->UseHelpFile(missing);
  MessageBoxReader::text.clear();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &MessageBoxReader::Tick);
  Click(dialog_->Handle(), IDC_HELP_BUTTON);
  KillTimer(nullptr, timer);
  char expected[MAX_PATH + 64];
  std::snprintf(expected, sizeof expected, NBOSTR_LoadString(41), missing.c_str());
  EXPECT_EQ(MessageBoxReader::text, expected);
  EXPECT_EQ(HelpViewer(0), nullptr);
}

}  // namespace
