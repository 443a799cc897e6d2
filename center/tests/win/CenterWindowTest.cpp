// The main dialog in this process with a recording key poller: layout,
// pixels of the key buttons and the lamp, the tray callback, key presses
// and shut-down.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CControlCenterDlg.h"
#include "CDib.h"
#include "CKeyImage.h"
#include "CenterResources.h"
#include "DialogLayout.h"
#include "IniProfile.h"
#include "MessagePump.h"
#include "WindowTestKit.h"

namespace {

// Records each job the dialog dispatches as one text line: a copy in scan mode 1 at 300 dpi
// becomes "copy 1 300", and any other kind is written as "fax". RunPrintJob always reports
// success, so the dialog's failure path for print jobs is not reached here.
struct RecordingJobs : KeyJobs {
  std::vector<std::string> calls;
  bool RunPrintJob(PrintKind kind, int scanMode, int resolution) override {
    calls.push_back((kind == PrintKind::Copy ? "copy " : "fax ") + std::to_string(scanMode) + " " +
                    std::to_string(resolution));
    return true;
  }
  void RunMailJob() override { calls.push_back("mail"); }
};

// Closes every message box of this thread as it appears and keeps its
// caption; other dialogs (the main dialog) are left alone.
class MessageBoxWatch {
 public:
  // The constructor makes this instance the one the static hook reads, then hooks only the calling
  // thread. Because current_ is a single pointer, only one watch can be alive at a time.
  explicit MessageBoxWatch(HWND mainDialog) : mainDialog_(mainDialog) {
    current_ = this;
    hook_ = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
  }
  // The hook is removed before current_ is cleared, so OnCbt cannot run after this object is gone.
  ~MessageBoxWatch() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  std::vector<std::string> captions;

 private:
  // The hook acts on each activation of a standard dialog-class window that is not the main dialog
  // and has not been handled yet. It records the caption and posts IDOK, so the box closes once
  // its own modal loop runs. The hook always passes the event on.
  static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    // Sixteen characters is enough for the dialog class name; a longer class name is cut off and
    // so never matches.
    char name[16] = "";
    if (code == HCBT_ACTIVATE && current_ && GetClassNameA(window, name, sizeof name) && !strcmp(name, "#32770") &&
        window != current_->mainDialog_ &&
        std::find(current_->seen_.begin(), current_->seen_.end(), window) == current_->seen_.end()) {
      // Remembering the handle means a box that is activated again is neither recorded twice nor
      // sent a second IDOK.
      current_->seen_.push_back(window);
      char caption[128] = "";
      GetWindowTextA(window, caption, sizeof caption);
      current_->captions.push_back(caption);
      PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static MessageBoxWatch* current_;
  HWND mainDialog_;
  HHOOK hook_ = nullptr;
  std::vector<HWND> seen_;  // a box is activated more than once
};

MessageBoxWatch* MessageBoxWatch::current_ = nullptr;

// Logs every poller call in order. EnablePoll returns 3 when polling is turned on and 2 when it is
// turned off, the numbers the screen tool lists as its "polling" and "polling-off" states.
struct RecordingPoll : PollPort {
  std::vector<std::string> calls;
  int EnablePoll(bool on) override {
    calls.push_back(on ? "EnablePoll 1" : "EnablePoll 0");
    return on ? 3 : 2;
  }
  void PollEnd() override { calls.push_back("PollEnd"); }
  void Beep(int, int) override { calls.push_back("Beep"); }
};

// Every call returns the same folder of this process under the current temp path. The fixture's
// TearDown removes it.
std::filesystem::path Scratch() { return ScratchFolder("zqcenter"); }

// GetWindowRect gives screen coordinates. Mapping both corners into the dialog's client
// coordinates makes the result comparable with what PlaceKeyButtons computes.
Box BoxOf(HWND dialog, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return Box{r.left, r.top, r.right, r.bottom};
}

class CenterDialog : public ::testing::Test {
 protected:
  // The ini text, which may be empty, is written before the dialog is constructed. ForceLayout and
  // UseShellInfo come before CreateModeless so that window creation already uses them. Settle then
  // lets the queued painting and start-up messages run before any pixel is read.
  void Open(bool plain, const std::string& ini = "",
            std::function<SHFILEINFOA(const std::string&)> shellInfo = nullptr) {
    folder_ = Scratch();
    profile_ = (folder_ / "ZqCenter.ini").string();
    std::ofstream(profile_) << ini;
    dialog_ = std::make_unique<CControlCenterDlg>(GetModuleHandleA(nullptr), profile_, &poll_, 24, &jobs_);
    dialog_->ForceLayout(plain);
    if (shellInfo) dialog_->UseShellInfo(std::move(shellInfo));
    ASSERT_NE(dialog_->CreateModeless(nullptr), nullptr);
    ShowWindow(dialog_->Handle(), SW_SHOW);
    Settle();
  }
  // The window is destroyed before the object is reset. The scratch folder is removed with errors
  // ignored, so a file still in use does not fail the test.
  void TearDown() override {
    if (dialog_ && dialog_->Handle()) DestroyWindow(dialog_->Handle());
    dialog_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Reads a value back from the dialog's profile; a missing key reads as "", which the shut-down
  // test relies on.
  std::string Profile(const char* section, const char* key) const {
    return IniProfile(profile_).GetString(section, key, "");
  }

  RecordingPoll poll_;
  RecordingJobs jobs_;
  std::unique_ptr<CControlCenterDlg> dialog_;
  std::filesystem::path folder_;
  std::string profile_;
};

// In the plain layout the switch and the three line controls are hidden. Each key's box must equal
// what PlaceKeyButtons derives from the line controls' boxes. A pixel of each key that differs
// from the button face shows that its picture was drawn.
TEST_F(CenterDialog, PlainLayoutPlacesTheKeysAndDrawsTheirPictures) {
  Open(true);
  const HWND h = dialog_->Handle();
  EXPECT_TRUE(dialog_->PlainLayout());
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, IDC_POLL_SWITCH)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, IDC_LINE_LEFT)));
  const Box left = BoxOf(h, IDC_LINE_LEFT), right = BoxOf(h, IDC_LINE_RIGHT), bottom = BoxOf(h, IDC_LINE_BOTTOM);
  const auto expected = PlaceKeyButtons(left, right, bottom, 55, 105);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(BoxOf(h, IDC_KEY0 + i), expected[i]) << i;
    const HWND key = GetDlgItem(h, IDC_KEY0 + i);
    EXPECT_NE(Probe(key, 6, 52), GetSysColor(COLOR_BTNFACE)) << "key " << i << " shows its picture";
  }
  // Polling is on from start-up, so the radio button for "on" is checked.
  EXPECT_EQ(IsDlgButtonChecked(h, IDC_POLL_ON), BST_CHECKED);
}

TEST_F(CenterDialog, LampBlinksWhilePollingAndTurnsRedWhenTheScannerIsGone) {
  Open(true);
  const CScanStatusBar* bar = dialog_->StatusBar();
  ASSERT_NE(bar, nullptr);
  const RECT pane = bar->StatePane();
  // The centre of the state pane is where the lamp's colour is read.
  const int x = (pane.left + pane.right) / 2, y = (pane.top + pane.bottom) / 2;
  // Invalidating the bar without erasing and updating it at once forces a repaint, so each reading
  // shows the current lamp state.
  auto lamp = [&] {
    InvalidateRect(bar->Handle(), nullptr, FALSE);
    UpdateWindow(bar->Handle());
    return Probe(bar->Handle(), x, y);
  };
  // The blink timer may already have ticked on a busy machine: the test steps
  // the blink itself from whichever phase the lamp shows.
  KillTimer(dialog_->Handle(), 1);
  // These are the two blink phases while polling. One tick must switch from whichever phase is
  // showing to the other.
  const COLORREF on = RGB(0, 255, 0), off = RGB(0, 128, 128);
  const COLORREF first = lamp();
  ASSERT_TRUE(first == on || first == off) << "polling from start-up: " << std::hex << first;
  dialog_->Controller().OnBlinkTick();
  EXPECT_EQ(lamp(), first == on ? off : on);
  // Poll status 0, listed by the screen tool as "no-scanner", turns the lamp red.
  dialog_->Controller().OnPollStatus(0, 0);
  EXPECT_EQ(lamp(), RGB(255, 0, 0));
  // A point just inside the pane's corner is the lamp's black edge.
  EXPECT_EQ(Probe(bar->Handle(), pane.left + 1, pane.top + 1), RGB(0, 0, 0)) << "the lamp's black edge";
  // With polling switched off, the lamp shows yellow.
  dialog_->Controller().SetPolling(false);
  EXPECT_EQ(lamp(), RGB(255, 255, 0));
}

TEST_F(CenterDialog, TrayCallbackIsNotTakenForARepositionRequest) {
  Open(true);
  const HWND h = dialog_->Handle();
  // Minimizing hides the dialog instead of leaving it visible.
  SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(h));
  // A tray callback message whose lParam is a left button press must show the dialog again.
  SendMessageA(h, WM_USER + 2, 128, WM_LBUTTONDOWN);
  EXPECT_TRUE(IsWindowVisible(h));
}

// Reads the tray menu's one item while the menu is open, then closes it.
struct TrayMenuReader {
  // These are static because a timer procedure carries no user data. The test resets seen before
  // each use.
  static inline bool seen = false;
  static inline UINT state = 0;
  // This runs inside the menu's modal loop. Until a popup-menu window exists it returns and fires
  // again. Once the menu is found, the timer is killed so the item is read only once, and EndMenu
  // closes the menu so that the message which opened it returns.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND menuWindow = FindWindowA("#32768", nullptr);
    const HMENU menu = menuWindow ? reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0)) : nullptr;
    if (!menu) return;
    KillTimer(nullptr, id);
    seen = true;
    state = GetMenuState(menu, 0, MF_BYPOSITION);
    EndMenu();
  }
};

TEST_F(CenterDialog, PortThatCannotPollDisablesOnlyThePollingSwitch) {
  Open(true);
  const HWND h = dialog_->Handle();
  // Poll status 5, the screen tool's "port-refused" state, must disable the three polling controls
  // and nothing else.
  SendMessageA(h, dialog_->RegisteredMessage(2), 5, 0);
  for (int id : {IDC_POLL_ON, IDC_POLL_OFF, IDC_POLL_SWITCH}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_SETTINGS)));
  // A key action afterwards must not enable the polling controls again.
  SendMessageA(h, dialog_->RegisteredMessage(0), 3, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_SETTINGS))) << "after a key action";
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_POLL_ON))) << "after a key action";
  TrayMenuReader::seen = false;
  // A thread timer with no window still fires inside the menu's modal loop, which runs during the
  // SendMessage below.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &TrayMenuReader::Tick);
  // This message opens the tray menu and blocks until the timer closes it.
  SendMessageA(h, WM_USER + 3, 0, 0);
  // The timer is killed here as well, in case the menu never opened and Tick never stopped it.
  KillTimer(nullptr, timer);
  ASSERT_TRUE(TrayMenuReader::seen) << "the tray menu opens";
  EXPECT_TRUE(TrayMenuReader::state & MF_GRAYED) << "with its polling item grayed";
  EXPECT_FALSE(TrayMenuReader::state & MF_CHECKED);
}

TEST_F(CenterDialog, KeyPressReachesTheDispatcherWithPollingStoppedAroundIt) {
  Open(true);
  poll_.calls.clear();
  // Key 3 through the key-down message: polling is stopped, the beep sounds and polling restarts,
  // in that order around the dispatch.
  SendMessageA(dialog_->Handle(), dialog_->RegisteredMessage(0), 3, 0);
  EXPECT_EQ(poll_.calls, (std::vector<std::string>{"EnablePoll 0", "Beep", "EnablePoll 1"}));
  const auto& lines = dialog_->Trace().Lines();
  // The trace shows which key ran and which application key it used.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Execute 3 NboCopy\n"), lines.end());
  EXPECT_EQ(jobs_.calls, (std::vector<std::string>{"copy 1 300"})) << "the shipped copy key: gray, 300 dpi";
}

TEST_F(CenterDialog, ApplicationThatIsNotInstalledIsReportedAndTheScanDialogToldSo) {
  Open(true);
  // The watch must exist before the send, since the message box runs modally inside it.
  MessageBoxWatch boxes(dialog_->Handle());
  SendMessageA(dialog_->Handle(), dialog_->RegisteredMessage(0), 2, 0);
  // Exactly one box appears, captioned with the main title.
  EXPECT_EQ(boxes.captions, (std::vector<std::string>{NBOOEM_GetMainTitle()}));
  const auto& lines = dialog_->Trace().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "warning: Bitte installieren Sie " +
                                                      dialog_->DefaultKeys()[2].Caption + "\n"),
            lines.end());
  char value[16] = "";
  // The scan dialog's notice goes to scanui.ini in the same folder as the profile.
  GetPrivateProfileStringA("control_center", "UIAct", "", value, sizeof value, (folder_ / "scanui.ini").string().c_str());
  EXPECT_STREQ(value, "-1");
  // No print or mail job runs for a key whose application is missing.
  EXPECT_TRUE(jobs_.calls.empty());
}

TEST_F(CenterDialog, SkinnedLayoutShowsTheBannersInTheSwitch) {
  Open(false);
  const HWND h = dialog_->Handle();
  // In the skinned layout the radio buttons are hidden and the switch is shown instead.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, IDC_POLL_ON)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(h, IDC_POLL_SWITCH)));
  EXPECT_TRUE(dialog_->Controller().PollingOn());
  const Box sw = BoxOf(h, IDC_POLL_SWITCH);
  EXPECT_GT(sw.Height(), 10);
  // A centre pixel that differs from the button face shows that the switch drew its banner.
  EXPECT_NE(Probe(GetDlgItem(h, IDC_POLL_SWITCH), sw.Width() / 2, sw.Height() / 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(CenterDialog, ShutDownWritesTheProfileAndDeletesOnlyOwnTempFiles) {
  // A temporary folder of the test's own: the jobs' end-to-end test looks for
  // left scan files in the prefix's one.
  struct OwnTempFolder {
    std::string path, saved;
    bool had = false;
    // TMP is pointed at a folder of the test's own. had records whether TMP held a value that fit
    // the buffer, and the destructor either puts that value back or removes the variable.
    explicit OwnTempFolder(std::string folder) : path(std::move(folder)) {
      std::filesystem::create_directories(path);
      char old[MAX_PATH] = "";
      const DWORD n = GetEnvironmentVariableA("TMP", old, MAX_PATH);
      had = n > 0 && n < MAX_PATH;
      saved = old;
      SetEnvironmentVariableA("TMP", path.c_str());
    }
    ~OwnTempFolder() { SetEnvironmentVariableA("TMP", had ? saved.c_str() : nullptr); }
  } ownTemp((Scratch() / "temp").string() + "\\");
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // GetTempPath takes TMP first and ends the path with a backslash, which is why the folder name
  // was given one.
  ASSERT_EQ(std::string(temp), ownTemp.path);
  // One file lies in the temp folder and one lies outside it. Both are listed under [TempFile],
  // and only the first may be deleted at shut-down.
  const std::string own = std::string(temp) + "zqvTEST.bmp";
  const std::string foreign = (Scratch() / "keep.bmp").string();
  std::ofstream(own) << "x";
  std::ofstream(foreign) << "x";
  Open(true, "[TempFile]\ntemp0=" + own + "\ntemp1=" + foreign + "\n[ControlCenter]\nNoMoreSppMsg=1\n");
  // Polling is switched off before shut-down so that "0" is the value written. The calls are
  // cleared so that only the shut-down's own poller calls are compared.
  dialog_->Controller().SetPolling(false);
  poll_.calls.clear();
  DestroyWindow(dialog_->Handle());
  EXPECT_EQ(Profile("ControlCenter", "EnablePolling"), "0");
  EXPECT_EQ(Profile("ControlCenter", "InvokeApp"), "1");
  EXPECT_EQ(poll_.calls, (std::vector<std::string>{"EnablePoll 0", "PollEnd"}));
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(foreign));
  // The entry for the kept file is still removed from the profile.
  EXPECT_EQ(Profile("TempFile", "temp1"), "");
}

TEST_F(CenterDialog, EveryIconTakenFromTheShellAtStartUpIsDestroyedAtShutDown) {
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::vector<HICON> given;
  // Each lookup hands out a fresh copy of the stock application icon and remembers the handle, so
  // the test can check afterwards that every one was destroyed.
  auto lookup = [&given](const std::string& path) {
    SHFILEINFOA info{};
    info.hIcon = CopyIcon(LoadIcon(nullptr, IDI_APPLICATION));
    given.push_back(info.hIcon);
    lstrcpynA(info.szDisplayName, path.c_str(), MAX_PATH);
    return info;
  };
  // Key 1 gets two extra applications, both this test program, so start-up looks up two names and
  // icons.
  Open(true, "[ControlCenter]\nNoMoreSppMsg=1\n[KeyAttrib1]\nCurAct=7\nExtraActCount=2\nExtraAct0=" +
                 std::string(self) + "\nExtraAct1=" + self + "\n",
       lookup);
  ASSERT_EQ(dialog_->KeyConfigs()[1].paths.size(), 2u);
  EXPECT_EQ(given.size(), 2u) << "one lookup for each application's name and icon";
  DestroyWindow(dialog_->Handle());
  for (HICON icon : given) {
    ICONINFO info{};
    // GetIconInfo fails on a destroyed icon, so success here would mean an icon was left alive.
    EXPECT_FALSE(GetIconInfo(icon, &info)) << icon;
  }
}

TEST(CDibFile, ReadsAStoredPictureAndRefusesADamagedOne) {
  const std::filesystem::path folder = Scratch();
  const std::string good = (folder / "good.bmp").string(), bad = (folder / "bad.bmp").string();
  // The buffer is a 14-byte file header, a 40-byte info header, and two rows of 2 pixels × 3 bytes
  // = 6 bytes each, padded to 8.
  std::vector<uint8_t> file(14 + 40 + 8 * 2, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  // The pixel data starts right after the two headers, at 14 + 40 = 54.
  put32(10, 54);
  put32(14, 40);
  // Width and height are both 2.
  put32(18, 2);
  put32(22, 2);
  // There is one plane at 24 bits per pixel.
  file[26] = 1;
  file[28] = 24;
  file[54 + 2] = 255;  // bottom-left pixel red
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  put32(34, 0x7FFFFFFF);  // an image size the file does not hold is not trusted
  // The damaged file is also one byte shorter than the good one.
  file.resize(file.size() - 1);
  std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  const HDC dc = GetDC(nullptr);
  {
    std::vector<std::string> errors;
    CDib dib{ImageErrors([&errors](const std::string& text) { errors.push_back(text); })};
    File in, damaged;
    // Open returns 0 on success.
    ASSERT_EQ(in.Open(good, File::kRead), 0u);
    ASSERT_TRUE(dib.ReadSection(in, dc));
    EXPECT_EQ(dib.Width(), 2);
    // Rows are stored bottom-up and each pixel is blue, green, red, so byte 2 is the red of the
    // bottom-left pixel.
    EXPECT_EQ(dib.Bits()[2], 255);
    File readOnly;
    ASSERT_EQ(readOnly.Open(good, File::kRead), 0u);
    // Storing to a file opened only for reading fails and reports "write error".
    EXPECT_FALSE(dib.Store(readOnly));
    EXPECT_EQ(errors, std::vector<std::string>{"write error"});
    ASSERT_EQ(damaged.Open(bad, File::kRead), 0u);
    // A failed read leaves the picture empty, with a width of 0.
    EXPECT_FALSE(dib.ReadSection(damaged, dc));
    EXPECT_EQ(dib.Width(), 0);
    File again;
    ASSERT_EQ(again.Open(bad, File::kRead), 0u);
    EXPECT_FALSE(dib.Load(again));
    // Errors build up in the order they happened, one per failed call.
    EXPECT_EQ(errors, (std::vector<std::string>{"write error", "ReadSection error", "Read error"}));
  }
  ReleaseDC(nullptr, dc);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST(CKeyImageOnEightBits, ADitherWithoutMemoryIsReportedAndDrawsNothing) {
  // A 2 x 2 picture of 24 bits, rows padded to 8 bytes.
  std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + 2 * 8, 0x80);
  *reinterpret_cast<BITMAPINFOHEADER*>(packed.data()) = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB,
                                                                          16, 0, 0, 0, 0};
  std::vector<std::string> errors;
  const ImageErrors sink([&errors](const std::string& text) { errors.push_back(text); });
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  // The 4 × 4 target bitmap is selected into a memory DC, so drawing needs no visible window.
  const HBITMAP target = CreateCompatibleBitmap(screen, 4, 4);
  const HGDIOBJ old = SelectObject(dc, target);
  const RECT rect{0, 0, 4, 4};
  // A dither function that returns an empty vector stands for failed memory. Prepare must fail and
  // report it once, and Draw must then refuse instead of drawing the 24-bit rows.
  CKeyImage starved(packed.data(), 8, sink, [](const uint8_t*, int, int) { return std::vector<uint8_t>(); });
  EXPECT_FALSE(starved.Prepare());
  EXPECT_EQ(errors, std::vector<std::string>{"No memory to dither image"});
  EXPECT_FALSE(starved.Dithered());
  EXPECT_FALSE(starved.Draw(dc, rect)) << "no 24-bit rows drawn as 8-bit ones";
  // With the class's own dither the picture is prepared and drawn, and no second error is added.
  CKeyImage dithered(packed.data(), 8, sink);
  EXPECT_TRUE(dithered.Prepare());
  EXPECT_TRUE(dithered.Dithered());
  EXPECT_TRUE(dithered.Draw(dc, rect));
  EXPECT_EQ(errors.size(), 1u);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace

namespace {

TEST_F(CenterDialog, ShippedKeyRecords) {
  // With UseColorCopy=1 the copy key, index 3, has scan mode 0. The key-press test, without this
  // setting, sent scan mode 1 for the same key.
  Open(true, "[ControlCenter]\nUseColorCopy=1\n");
  const auto& keys = dialog_->DefaultKeys();
  const int shortcut[6] = {0, 1, 1, -1, -1, -1}, mode[6] = {0, 0, 2, 0, 1, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(keys[i].UiShortcut, shortcut[i]) << i;
    // Only the last key scans at 75 dpi; all the others use 300.
    EXPECT_EQ(keys[i].Resolution, i == 5 ? 75 : 300) << i;
    EXPECT_EQ(keys[i].ScanMode, mode[i]) << i << ": the copy key scans in colour";
    EXPECT_EQ(keys[i].Transparent, 1);
    EXPECT_EQ(keys[i].Framed, 0);
  }
  EXPECT_EQ(keys[3].AppKey, "NboCopy");
  EXPECT_EQ(keys[0].Label, "Vorschau");
}

}  // namespace
