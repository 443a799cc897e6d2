// The program's help from both dialogs: their Help buttons and F1 open the
// help file beside the program in the system's help viewer at the page of
// their topic, the viewer closes with the main dialog, and a missing help
// file is reported by its name.
#include <windows.h>
#include <commctrl.h>
#include <htmlhelp.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CControlCenterDlg.h"
#include "CenterResources.h"
#include "HelpFile.h"
#include "NimboStr.h"
#include "ThreadDialog.h"
#include "WindowTestKit.h"

// The storage of compiled help files (itss.dll), through which the viewer
// reads them; mingw's headers do not declare it. Outside the anonymous
// namespace: there the compiler would take its calls, implemented nowhere in
// this file, for unreachable.
struct IITStorage : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfile(const WCHAR*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfileOnILockBytes(ILockBytes*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageFile(const WCHAR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageILockBytes(ILockBytes*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgOpenStorage(const WCHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) = 0;
};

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

// The pages the viewer is asked to show ("<help file>::/<page>"), in order;
// each request goes on to the system's viewer. (Wine's viewer shows the
// contents but draws no page, so its window cannot tell which one it shows.)
struct ViewerRequests {
  static inline std::vector<std::string> pages;
  static HWND Pass(HWND owner, const char* location, UINT command, DWORD_PTR data) {
    if (command == HH_DISPLAY_TOPIC) pages.push_back(location);
    return HelpFile::SystemViewer()(owner, location, command, data);
  }
};

constexpr CLSID kItStorageClass = {0x5d02926a, 0x212e, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};
constexpr IID kItStorageInterface = {0x88cc31de, 0x27ab, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The page at "<help file>::/<page>" of a compiled help file; empty when it
// cannot be read.
std::string ReadPage(const std::string& location) {
  const size_t split = location.find("::/");
  if (split == std::string::npos) return {};
  std::string page;
  IITStorage* files = nullptr;
  IStorage* storage = nullptr;
  IStream* stream = nullptr;
  if (SUCCEEDED(CoCreateInstance(kItStorageClass, nullptr, CLSCTX_INPROC_SERVER, kItStorageInterface,
                                 reinterpret_cast<void**>(&files))) &&
      SUCCEEDED(files->StgOpenStorage(Wide(location.substr(0, split)).c_str(), nullptr,
                                      STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)) &&
      SUCCEEDED(storage->OpenStream(Wide(location.substr(split + 3)).c_str(), nullptr,
                                    STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    char chunk[4096];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0) page.append(chunk, read);
  }
  for (IUnknown* held : {static_cast<IUnknown*>(stream), static_cast<IUnknown*>(storage),
                         static_cast<IUnknown*>(files)}) {
    if (held) held->Release();
  }
  return page;
}

// The title of the page at a location; empty when it has none or cannot be read.
std::string PageTitle(const std::string& location) {
  const HRESULT com = CoInitialize(nullptr);
  const std::string page = ReadPage(location);
  if (SUCCEEDED(com)) CoUninitialize();
  const size_t start = page.find("<title>"), end = page.find("</title>");
  return start == std::string::npos || end < start ? std::string() : page.substr(start + 7, end - start - 7);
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

// The viewer that a request for help from `dialog` opened: asked for the
// page of the topic, shown, owned by the dialog, with the help's title and
// the topic among its contents. It is closed again.
void ExpectViewerFor(HWND dialog, const char* topic, const char* how) {
  const std::vector<std::string> pages = std::exchange(ViewerRequests::pages, {});
  ASSERT_EQ(pages.size(), 1u) << how << " asked the viewer for one page";
  EXPECT_EQ(PageTitle(pages[0]), topic) << how << " asked for " << pages[0];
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
    dialog_->UseHelp(std::make_unique<HelpFile>(&ViewerRequests::Pass));
    ViewerRequests::pages.clear();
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
  dialog_->UseHelp(std::make_unique<HelpFile>(missing, &ViewerRequests::Pass));
  MessageBoxReader::text.clear();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &MessageBoxReader::Tick);
  Click(dialog_->Handle(), IDC_HELP_BUTTON);
  KillTimer(nullptr, timer);
  char expected[MAX_PATH + 64];
  std::snprintf(expected, sizeof expected, NBOSTR_LoadString(41), missing.c_str());
  EXPECT_EQ(MessageBoxReader::text, expected);
  EXPECT_EQ(HelpViewer(0), nullptr);
  EXPECT_TRUE(ViewerRequests::pages.empty());
}

}  // namespace
