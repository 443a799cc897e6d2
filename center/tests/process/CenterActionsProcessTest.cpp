// ZqCenter.exe runs key actions against stand-ins of the other programs: a
// key button's application action finds the program where the real one is
// registered, sets it up, starts it from a folder with blanks in its name
// and sends it the key's command script. The stand-ins log what arrived
// (ZQ_STANDIN_LOG); the control center's trace comes through ZQ_CENTER_TRACE.
// Polling stays off: no scanner is needed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CenterProcessKit.h"
#include "IniProfile.h"
#include "zqoem32.h"

namespace {

constexpr DWORD kDeadlineMs = 90000;
// Key button k has control id kKeyButton0 + k.
constexpr int kKeyButton0 = 1004;
constexpr int kSettingsButton = 1014;

const char kPhotoBase[] = "SOFTWARE\\ArcSoft\\PhotoBase";
const char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\docuedit.exe";
const char kTextBridge[] = "SOFTWARE\\Xerox";
// This key lies under kTextBridge, so deleting that tree in TearDown removes it too.
const char kTextBridgeKey[] = "SOFTWARE\\Xerox\\TextBridge\\Classic 2.0\\TextBridge";

std::string WindowsFolder() {
  char folder[MAX_PATH] = "";
  GetWindowsDirectoryA(folder, MAX_PATH);
  return folder;
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  // Each search resumes after the previous match, so matches never overlap: "aa" occurs once in
  // "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

void SetText(HKEY root, const std::string& key, const char* name, const std::string& value) {
  HKEY k = nullptr;
  // A fatal assertion here ends only this helper, not the calling test.
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
  // The length includes the terminating zero, as a REG_SZ value stores it.
  RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
  RegCloseKey(k);
}

class KeyActionsProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = BinFolder();
    apps_ = bin_ + "stand in apps\\";
    CreateDirectoryA(apps_.c_str(), nullptr);
    for (const char* program : {"PhotoStudioStandIn.exe", "TextBridgeStandIn.exe", "YondeStandIn.exe"}) {
      ASSERT_TRUE(CopyFileA((bin_ + program).c_str(), (apps_ + program).c_str(), FALSE)) << program;
    }
    SetText(HKEY_LOCAL_MACHINE, std::string(kPhotoBase) + "\\StandIn\\App1", "AppPathName",
            apps_ + "PhotoStudioStandIn.exe");
    // The App Paths default value holds the path in quotes.
    SetText(HKEY_LOCAL_MACHINE, kAppPaths, "", "\"" + apps_ + "TextBridgeStandIn.exe\"");
    // A stale ScannerName is stored so that the OCR test sees the center write its own.
    SetText(HKEY_CURRENT_USER, kTextBridgeKey, "ScannerName", "old");
    yondeIni_ = WindowsFolder() + "\\yondeqel.ini";
    WritePrivateProfileStringA("General", "ProgramExe", (apps_ + "YondeStandIn.exe").c_str(), yondeIni_.c_str());
    char source[MAX_PATH] = "";
    // The default TWAIN source is kept here so TearDown can put it back; the first test expects
    // the center to replace it.
    GetProfileStringA("Twain", "Default Source", "", source, MAX_PATH);
    savedSource_ = source;
    // A TWAIN source that another test installed in the prefix would open its
    // scan dialog on the photo program's acquire command, and the next key
    // would go to that dialog. The programs here get the keys, so no source.
    DeleteFileA((WindowsFolder() + (sizeof(void*) == 8 ? "\\twain_64" : "\\twain_32") + "\\sane.ds").c_str());

    trace_ = bin_ + "ZqCenterActions.trace";
    log_ = bin_ + "standins.log";
    ini_ = bin_ + "ZqCenter.ini";
    scanUi_ = bin_ + "scanui.ini";
    DeleteFileA(trace_.c_str());
    DeleteFileA(log_.c_str());
    DeleteFileA(ini_.c_str());
    // A null value deletes UIAct, so each test sees only what its own key actions wrote.
    WritePrivateProfileStringA("control_center", "UIAct", nullptr, scanUi_.c_str());
    // Area 0 is the active one, whatever a scan dialog left there.
    WritePrivateProfileStringA("scan_rect", nullptr, nullptr, scanUi_.c_str());
    WritePrivateProfileStringA("ControlCenter", "EnablePolling", "0", ini_.c_str());
    WritePrivateProfileStringA("ControlCenter", "NoMoreSppMsg", "1", ini_.c_str());
    // ZqCenter.exe is started with a null environment, so it inherits both variables.
    SetEnvironmentVariableA("ZQ_CENTER_TRACE", trace_.c_str());
    SetEnvironmentVariableA("ZQ_STANDIN_LOG", log_.c_str());
  }

  void TearDown() override {
    for (const char* windowClass : {"PhotoStudio", "TextBridge96", "YondeApp"}) {
      if (const HWND w = FindWindowA(windowClass, nullptr)) PostMessageA(w, WM_CLOSE, 0, 0);
    }
    if (center_) {
      if (const HWND main = MainDialog(center_)) PostMessageA(main, WM_CLOSE, 0, 0);
      // The center gets twenty seconds to end normally; after that the process is killed.
      if (WaitForSingleObject(center_, 20000) == WAIT_TIMEOUT) TerminateProcess(center_, 1);
      CloseHandle(center_);
    }
    WaitFor([] { return !FindWindowA("PhotoStudio", nullptr) && !FindWindowA("TextBridge96", nullptr) &&
                        !FindWindowA("YondeApp", nullptr); },
            10000);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kPhotoBase);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    RegDeleteTreeA(HKEY_CURRENT_USER, kTextBridge);
    DeleteFileA(yondeIni_.c_str());
    // An empty saved source removes the entry instead of writing an empty one.
    WriteProfileStringA("Twain", "Default Source", savedSource_.empty() ? nullptr : savedSource_.c_str());
    for (const char* program : {"PhotoStudioStandIn.exe", "TextBridgeStandIn.exe", "YondeStandIn.exe"}) {
      DeleteFileA((apps_ + program).c_str());
    }
    // This succeeds only once the folder is empty, which is why it comes after the copies are
    // deleted.
    RemoveDirectoryA(apps_.c_str());
    SetEnvironmentVariableA("ZQ_CENTER_TRACE", nullptr);
    SetEnvironmentVariableA("ZQ_STANDIN_LOG", nullptr);
  }

  void Start() {
    center_ = StartCenter();
    ASSERT_NE(center_, nullptr);
    // The condition stores the window it finds in main_, which ClickKey then uses.
    ASSERT_TRUE(WaitFor([this] { return (main_ = MainDialog(center_)) != nullptr; }, kDeadlineMs));
  }

  // Clicks key button `key` and waits until its action is over (the
  // settings button, disabled while an action runs, is enabled again).
  void ClickKey(int key, const std::string& lastTrace) {
    const HWND button = GetDlgItem(main_, kKeyButton0 + key);
    // The message is posted, not sent, so the test keeps polling while the center runs the action.
    PostMessageA(main_, WM_COMMAND, MAKEWPARAM(kKeyButton0 + key, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    // The line's earlier occurrences are counted so that the wait needs a new one, since earlier
    // clicks may have traced the same text.
    const int before = Occurrences(Trace(), lastTrace);
    ASSERT_TRUE(WaitFor([&] { return Occurrences(Trace(), lastTrace) > before; }, kDeadlineMs)) << Trace();
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main_, kSettingsButton)) != FALSE; }, kDeadlineMs));
  }

  std::string Trace() const { return ReadFile(trace_); }
  std::string Log() const { return ReadFile(log_); }
  // The trailing newline makes the given text match only at the end of a logged line.
  bool Logged(const std::string& line) const { return Log().find(line + "\n") != std::string::npos; }

  std::string bin_, apps_, trace_, log_, ini_, scanUi_, yondeIni_, savedSource_;
  HANDLE center_ = nullptr;
  HWND main_ = nullptr;
};

TEST_F(KeyActionsProcess, ImageAndOcrKeysStartAndDriveTheirPrograms) {
  Start();

  ClickKey(0, "command = m, action id = 109\n");
  ASSERT_TRUE(WaitFor([this] { return Logged("PhotoStudio: menu 109"); }, kDeadlineMs)) << Log();
  EXPECT_TRUE(Logged("PhotoStudio: started as \"" + apps_ + "PhotoStudioStandIn.exe\"")) << Log();
  EXPECT_NE(Trace().find("execute app OK, app handle = "), std::string::npos);
  // UIAct takes the index of the last key run: 0 here, 2 after the OCR key and 1 after key 1.
  EXPECT_EQ(IniProfile(scanUi_).GetString("control_center", "UIAct", ""), "0");
  const std::string area = IniProfile(scanUi_).GetString("scan_rect", "ScanParam0", "");
  // Only the last nine characters of the stored area are checked.
  EXPECT_EQ(area.substr(area.size() - 9), ",829,1170") << area;
  char source[MAX_PATH] = "";
  GetProfileStringA("Twain", "Default Source", "", source, MAX_PATH);
  // The center makes its own data source in the program folder the default TWAIN source.
  EXPECT_STREQ(source, (bin_ + "zqtw32.ds").c_str());

  // OCR: the program is set up, started, and its late scan dialog clicked.
  ClickKey(2, "command = b, action id = 1\n");
  ASSERT_TRUE(WaitFor([this] { return Logged("TextBridge96: dialog closed"); }, kDeadlineMs)) << Log();
  // This is the product string the center is expected to set as ScannerName.
  const std::string product = OEM_LoadString(1001);
  for (const std::string& line : std::vector<std::string>{
           "TextBridge96: setting ShowMktStartUpDlg=#0", "TextBridge96: setting ShowMktUpGradeDlg=#0",
        "TextBridge96: setting ScannerName=" + product, "TextBridge96: setting ScannerType=TWAIN",
        "TextBridge96: setting UseScanner=#1", "TextBridge96: dialog shown", "TextBridge96: click 1062",
        "TextBridge96: click 1"}) {
    EXPECT_TRUE(Logged(line)) << line << "\n" << Log();
  }
  const std::string log = Log();
  EXPECT_GE(Occurrences(log, "TextBridge96: menu 33013"), 2) << "re-posted until the dialog came";
  // Button 1062 must be clicked before button 1.
  EXPECT_LT(log.find("TextBridge96: click 1062\n"), log.find("TextBridge96: click 1\n"));
  EXPECT_EQ(IniProfile(scanUi_).GetString("control_center", "UIAct", ""), "2");

  // Running already: only the script is sent again.
  ClickKey(1, "command = m, action id = 109\n");
  // Key 1 reaches the same photo program, so a second menu 109 arrives while the start line stays
  // single.
  ASSERT_TRUE(WaitFor([this] { return Occurrences(Log(), "PhotoStudio: menu 109") == 2; }, kDeadlineMs)) << Log();
  EXPECT_EQ(Occurrences(Log(), "PhotoStudio: started as"), 1);
  EXPECT_EQ(IniProfile(scanUi_).GetString("control_center", "UIAct", ""), "1");
}

TEST_F(KeyActionsProcess, JapaneseOcrKeyRunsTheExtraApplication) {
  // Japanese in LangTest sends key 2's OCR action to the extra program instead of its own.
  WritePrivateProfileStringA("ControlCenter", "LangTest", "Japanese", ini_.c_str());
  Start();
  ClickKey(2, "command = m, action id = 32796\n");
  ASSERT_TRUE(WaitFor([this] { return Logged("YondeApp: menu 32796"); }, kDeadlineMs)) << Log();
  EXPECT_TRUE(Logged("YondeApp: setting NotTwainUI=0")) << Log();
  EXPECT_TRUE(Logged("YondeApp: started as \"" + apps_ + "YondeStandIn.exe\"")) << Log();
  EXPECT_EQ(Log().find("TextBridge96"), std::string::npos) << "the key's own program is not started";
}

}  // namespace
