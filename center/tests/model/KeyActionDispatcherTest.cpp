/*
 * Tests CKeyActionDispatcher against a fake world of registry, files, desktop windows, launcher,
 * clock, scan-dialog profile and job runner, and checks the events it logs. The Dispatcher fixture
 * builds the six shipped key records and an extra OCR application, then hands them to the
 * dispatcher with the fake system and texts. The dispatcher keeps working on that same key array,
 * so tests edit a key after construction and read back a key the dispatcher rewrote. Routing tests
 * cover the scan-dialog shortcut, the copy, fax and mail jobs, and starting and driving an
 * application. ScanParams tests cover what is written to the scan dialog's profile.
 */
#include "CKeyActionDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FakeActionSystem.h"
#include "FakeProfile.h"
#include "LanguageDetect.h"

namespace {

using Events = std::vector<std::string>;

const char kAppPaths[] = "L\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const char kPhotoKey[] = "L\\SOFTWARE\\ArcSoft\\PhotoBase\\PS5\\App1";
const char kPhotoPath[] = "C:\\Photo Studio\\ps.exe";

// Builds a DefaultKey from positional values, so each ShippedKeys entry reads as app key, window
// class, script, caption, UI action, resolution, scan mode and shortcut.
DefaultKey Key(const char* app, const char* cls, const char* script, const char* caption, int uiAction,
               int resolution, int scanMode, int shortcut) {
  DefaultKey k;
  k.AppKey = app;
  k.WindowClass = cls;
  k.CommandScript = script;
  k.Caption = caption;
  k.UiAction = uiAction;
  k.Resolution = resolution;
  k.ScanMode = scanMode;
  k.UiShortcut = shortcut;
  return k;
}

// The shipped keys: preview, scan, OCR, copy, fax, e-mail.
std::array<DefaultKey, kKeyCount> ShippedKeys() {
  // The copy, fax and mail records have no window class or script, and their UiAction and
  // UiShortcut are -1; e-mail is the only record at 75 dpi.
  return {Key("pstudio", "PhotoStudio", "m109", "PhotoStudio", 0, 300, 0, 0),
          Key("pstudio", "PhotoStudio", "m109", "PhotoStudio", 1, 300, 0, 1),
          Key("docuedit", "TextBridge96", "m33013 d c1062 b1", "TextBridge", 2, 300, 2, 1),
          Key("NboCopy", "none", "none", "", -1, 300, 1, -1),
          Key("NboFax", "none", "none", "", -1, 300, 1, -1),
          Key("NboEmail", "none", "none", "", -1, 75, 0, -1)};
}

// Message texts by id: the four ids the tests expect in warnings get real strings, with %s filled
// by the dispatcher, and any other id yields "text" plus the id. Id 39 starts with a space, which
// is why the fax warning below has two spaces.
std::string NimboText(int id) {
  switch (id) {
    case 32: return "Bitte installieren Sie %s";
    case 34: return "Starten von %s erfolglos";
    case 38: return "Wählen Sie bitte den Druckertreiber";
    case 39: return " Wählen Sie bitte den Fax-Treiber";
    default: return "text" + std::to_string(id);
  }
}

// Members are initialized in declaration order, so scanUi, keys and extra exist before dispatcher
// is built from them; later edits to keys reach the dispatcher.
struct Dispatcher : FakeActionWorld {
  FakeProfile scanUi;
  std::array<DefaultKey, kKeyCount> keys = ShippedKeys();
  ExtraOcrApp extra{"yonde", "YondeApp", "m32796", "Yonde!!Koko"};
  // The directory given here, C:\ZQ, is the one in the win.ini default-source line logged before
  // every launch.
  CKeyActionDispatcher dispatcher{keys, &extra, &scanUi, system, ActionTexts{NimboText, "Zq Scanner", "C:\\ZQ"}, jobs};

  // Both the registry path and a file of nonzero size are needed to count as installed; the "gone"
  // case below shows that the registry entry alone is not enough.
  void InstallPhotoStudio() {
    registry.keys[kPhotoKey]["AppPathName"] = kPhotoPath;
    files.sizes[kPhotoPath] = 1;
  }
  // The program makes its window when started.
  WindowRef StartsWindow(const std::string& windowClass) {
    // The launcher adds a window of the requested class when it starts the program. The returned
    // ref is 100 plus the number of windows already present, which is the ref Add hands the next
    // window, since the first window added is 100.
    launcher.onStart = [this, windowClass] { desktop.Add({windowClass, "", "", kNoWindow}); };
    return 100 + static_cast<WindowRef>(desktop.windows.size());
  }
  WindowRef OpenScanDialog() {
    scanUi.Set("main_control", "UITitle", "Zq Scan");
    // FindScanUiWindow matches this window only because its title equals the profile's UITitle.
    return desktop.Add({"#32770", "Zq Scan", "", kNoWindow});
  }
  bool Traced(const std::string& line) const {
    return std::find(notices.traces.begin(), notices.traces.end(), line) != notices.traces.end();
  }
  bool Logged(const std::string& e) const { return log.Count(e) > 0; }
  // Index of the first event starting with prefix (events.size() when none).
  size_t Position(const std::string& prefix) const {
    auto it = std::find_if(log.events.begin(), log.events.end(),
                           [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    return static_cast<size_t>(it - log.events.begin());
  }
};

}  // namespace

// With the dialog open, the key's shortcut goes to it as one posted message and nothing else
// happens: there is no launch though the program is installed, and there is no profile write.
// Shortcut 0 and shortcuts 1 or 2 post different values, and shortcut 3 posts nothing.
TEST(Routing, OpenScanDialogTakesTheShortcutAndNothingElse) {
  const struct {
    int action;
    int shortcut;
    Events events;
  } cases[] = {
      {0, 0, {"post 100 2031"}},
      {1, 1, {"post 100 2030"}},
      {2, 2, {"post 100 2030"}},
      {0, 3, {}},  // another shortcut ends there too
  };
  for (const auto& c : cases) {
    Dispatcher d;
    d.OpenScanDialog();
    d.InstallPhotoStudio();
    // The dispatcher reads the key when Execute runs, so this change made after construction takes
    // effect.
    d.keys[c.action].UiShortcut = c.shortcut;
    d.dispatcher.Execute(c.action, 5);
    EXPECT_EQ(d.log.events, c.events) << c.action << " " << c.shortcut;
    EXPECT_TRUE(d.scanUi.writes.empty()) << "no scanui.ini write";
  }
}

// A 60-character UITitle matches a window titled with its first 49 characters, and "Zq Scan" does
// not match "Zq Scan 2". With no UITitle, no title search is made at all.
TEST(Routing, ScanDialogTitleMustMatchExactlyAndIsReadUpTo49Characters) {
  const std::string longTitle(60, 'T');
  Dispatcher d;
  d.scanUi.Set("main_control", "UITitle", longTitle);
  d.desktop.Add({"#32770", longTitle.substr(0, 49), "", kNoWindow});
  EXPECT_EQ(d.dispatcher.FindScanUiWindow(), 100u);
  Dispatcher other;
  other.scanUi.Set("main_control", "UITitle", "Zq Scan");
  other.desktop.Add({"#32770", "Zq Scan 2", "", kNoWindow});
  EXPECT_EQ(other.dispatcher.FindScanUiWindow(), kNoWindow);
  Dispatcher noTitle;
  noTitle.desktop.Add({"#32770", "", "", kNoWindow});
  EXPECT_EQ(noTitle.dispatcher.FindScanUiWindow(), kNoWindow);
  EXPECT_EQ(noTitle.desktop.titleSearches, 0);
}

// Keys 3 to 5 go straight to the job runner with the key's scan mode and resolution ("copy 1 300"
// is mode 1 at 300 dpi) and never search for the dialog. When jobs.prepares is false, copy and fax
// add a warning from text 38 or 39 after the job.
TEST(Routing, JobsNeverLookForTheScanDialogAndWarnWhenNotPrepared) {
  const struct {
    int action;
    bool prepares;
    Events events;
  } cases[] = {
      {3, true, {"copy 1 300"}},
      {3, false, {"copy 1 300", "warn Wählen Sie bitte den Druckertreiber"}},
      {4, true, {"fax 1 300"}},
      {4, false, {"fax 1 300", "warn  Wählen Sie bitte den Fax-Treiber"}},
      {5, true, {"mail"}},
  };
  for (const auto& c : cases) {
    Dispatcher d;
    d.OpenScanDialog();
    d.jobs.prepares = c.prepares;
    d.dispatcher.Execute(c.action, 5);
    EXPECT_EQ(d.log.events, c.events) << c.action;
    EXPECT_EQ(d.desktop.titleSearches, 0) << c.action;
  }
}

// "nbocopy" and "NBOEMAIL" still select copy and mail. Because the copy event prints scan mode
// then resolution, mode 2 at 600 dpi gives "copy 2 600". Actions 6 and -1 lie outside the six keys
// and log nothing.
TEST(Routing, AppKeysOfTheJobsCompareWithoutCase) {
  Dispatcher d;
  d.keys[0] = Key("nbocopy", "", "", "", -1, 600, 2, -1);
  d.keys[1] = Key("NBOEMAIL", "", "", "", -1, 75, 0, -1);
  d.dispatcher.Execute(0, 5);
  d.dispatcher.Execute(1, 5);
  d.dispatcher.Execute(6, 5);
  d.dispatcher.Execute(-1, 5);
  EXPECT_EQ(d.log.events, (Events{"copy 2 600", "mail"}));
}

// With no registry entry, or with the entry but no file, the dispatcher warns with text 32 filled
// from the key record, writes UIAct=-1 and starts nothing. When the start fails, the default
// source and the start are logged first. UIAct is then written with the key's UiAction (1) and
// later overwritten with -1, and text 34 is filled with the program path.
TEST(Routing, ApplicationNotInstalledOrNotStartedWritesUiActMinusOne) {
  Dispatcher missing;
  missing.dispatcher.Execute(0, 5);
  EXPECT_EQ(missing.log.events, (Events{"warn Bitte installieren Sie PhotoStudio"}));
  EXPECT_EQ(missing.scanUi.writes, (Events{"control_center/UIAct=-1"}));

  Dispatcher gone;  // registered, but the file is not there
  gone.registry.keys[kPhotoKey]["AppPathName"] = kPhotoPath;
  gone.dispatcher.Execute(1, 5);
  EXPECT_EQ(gone.log.events, (Events{"warn Bitte installieren Sie PhotoStudio"}));
  EXPECT_EQ(gone.scanUi.Get("control_center", "UIAct"), "-1");

  Dispatcher failing;
  failing.InstallPhotoStudio();
  failing.launcher.succeeds = false;
  failing.dispatcher.Execute(1, 5);
  EXPECT_EQ(failing.log.events, (Events{"win.ini [Twain] Default Source=C:\\ZQ\\zqtw32.ds",
                                        std::string("start ") + kPhotoPath,
                                        std::string("warn Starten von ") + kPhotoPath + " erfolglos"}));
  EXPECT_EQ(failing.scanUi.writes.front(), "control_center/UIAct=1");
  EXPECT_EQ(failing.scanUi.writes.back(), "control_center/UIAct=-1");
  EXPECT_TRUE(failing.Traced(" **** execute app fails"));
}

// On success the order is: default source, start, bring the new window to the top, then post the
// number from the script's m step (m109 posts 109). The profile gets UIAct=0 and then AutoEdge=1.
TEST(Routing, ApplicationStartedThenDrivenByItsScript) {
  Dispatcher d;
  d.InstallPhotoStudio();
  const WindowRef window = d.StartsWindow("PhotoStudio");
  d.dispatcher.Execute(0, 5);
  EXPECT_EQ(d.log.events, (Events{"win.ini [Twain] Default Source=C:\\ZQ\\zqtw32.ds",
                                  std::string("start ") + kPhotoPath, "top " + std::to_string(window),
                                  "post " + std::to_string(window) + " 109"}));
  EXPECT_TRUE(d.Traced("execute app OK, app handle = " + std::to_string(window)));
  EXPECT_EQ(d.scanUi.writes.front(), "control_center/UIAct=0");
  EXPECT_EQ(d.scanUi.writes[1], "main_control/AutoEdge=1");
}

// No window ever appears, so the trace shows handle 0 and nothing follows the start. The fake
// clock shows at least 2000 ms plus kWindowWaitMs were waited before giving up.
TEST(Routing, ApplicationWhoseWindowNeverAppearsGetsNoCommands) {
  Dispatcher d;
  d.InstallPhotoStudio();
  d.dispatcher.Execute(0, 5);
  EXPECT_TRUE(d.Traced("execute app OK, app handle = 0"));
  EXPECT_EQ(d.log.events.back(), std::string("start ") + kPhotoPath);
  EXPECT_GE(d.clock.TotalWaited(), 2000 + CKeyActionDispatcher::kWindowWaitMs);
}

// A window of the key's class already exists with its popup, so there is no registry set-up and no
// start, only default source, top and post. The fresh case checks that the reg set-up comes before
// the start, and the start before the post.
TEST(Routing, RunningApplicationIsNotSetUpOrStartedAgain) {
  Dispatcher d;
  d.registry.keys[std::string(kAppPaths) + "docuedit.exe"][""] = "C:\\TB\\tb.exe";
  d.registry.keys["U\\SOFTWARE\\Xerox\\TextBridge\\Classic 2.0\\TextBridge"];
  d.files.sizes["C:\\TB\\tb.exe"] = 1;
  const WindowRef window = d.desktop.Add({"TextBridge96", "", "", kNoWindow});
  d.desktop.windows[window].popup = d.desktop.Add({"#32770", "", "", kNoWindow});
  d.dispatcher.Execute(2, 5);
  EXPECT_EQ(d.log.events, (Events{"win.ini [Twain] Default Source=C:\\ZQ\\zqtw32.ds", "top 100", "post 100 33013"}));

  Dispatcher fresh;  // the same key with the program not running: set up and started
  fresh.registry.keys[std::string(kAppPaths) + "docuedit.exe"][""] = "C:\\TB\\tb.exe";
  fresh.registry.keys["U\\SOFTWARE\\Xerox\\TextBridge\\Classic 2.0\\TextBridge"];
  fresh.files.sizes["C:\\TB\\tb.exe"] = 1;
  fresh.StartsWindow("TextBridge96");
  fresh.dispatcher.Execute(2, 5);
  EXPECT_LT(fresh.Position("reg "), fresh.Position("start C:\\TB\\tb.exe"));
  EXPECT_LT(fresh.Position("start "), fresh.Position("post 100 33013"));
}

// Each app key is driven its own way. ipe writes its ini before the start and is then topped and
// posted to. tb96 is only activated. Any other key is topped and gets two posts from the same "m7
// d" script.
TEST(Routing, EachApplicationKeyGetsItsOwnSetUpAndDriving) {
  const struct {
    const char* appKey;
    const char* windowClass;
    const char* setUpEvent;  // a prefix of what its set-up writes
    Events driving;          // after the start
  } cases[] = {
      {"ipe", "UleadEditor", "ini C:\\WINDOWS\\Ulead32.ini", {"top 100", "post 100 7"}},
      {"tb96", "TB96", nullptr, {"activate 100"}},
      {"other", "Other", nullptr, {"top 100", "post 100 7", "post 100 7"}},
  };
  for (const auto& c : cases) {
    Dispatcher d;
    const std::string path = std::string("C:\\") + c.appKey + ".exe";
    d.registry.keys[std::string(kAppPaths) + c.appKey + ".exe"][""] = path;
    d.files.sizes[path] = 1;
    d.keys[0] = Key(c.appKey, c.windowClass, "m7 d", c.appKey, 0, 300, 0, 0);
    // The program's popup opens 200 ms after the script starts looking.
    d.launcher.onStart = [&d, &c] {
      const WindowRef main = d.desktop.Add({c.windowClass, "", "", kNoWindow});
      d.desktop.windows[main].popup = d.desktop.Add({"#32770", "", "", kNoWindow});
      // The popup is due 2200 ms after the start time.
      d.desktop.windows[main].popupAt = d.clock.now + 2000 + 200;
    };
    d.dispatcher.Execute(0, 5);
    const size_t start = d.Position("start ");
    ASSERT_LT(start, d.log.events.size()) << c.appKey;
    // Compares only the events after the start with the expected driving.
    EXPECT_EQ(Events(d.log.events.begin() + static_cast<long>(start) + 1, d.log.events.end()), c.driving)
        << c.appKey;
    if (c.setUpEvent) {
      EXPECT_LT(d.Position(c.setUpEvent), start) << c.appKey;
    }
  }
}

// Execute with kJapanese on key 2 replaces that record with the extra application (AppKey
// "yonde"). Its path comes from yondeqel.ini General/ProgramExe, it writes NotTwainUI=0, and it
// posts 32796 from its "m32796" script. The second Execute finds the window running and reuses the
// rewritten record, with no set-up or start.
TEST(Routing, JapaneseOcrKeySwitchesToTheExtraApplicationForGood) {
  Dispatcher d;
  d.files.ini["C:\\WINDOWS\\yondeqel.ini|General|ProgramExe"] = "C:\\Yonde\\y.exe";
  d.files.sizes["C:\\Yonde\\y.exe"] = 1;
  d.StartsWindow("YondeApp");
  d.dispatcher.Execute(2, kJapanese);
  EXPECT_EQ(d.keys[2].AppKey, "yonde");
  EXPECT_TRUE(d.Logged("ini C:\\WINDOWS\\yondeqel.ini [Options] NotTwainUI=0"));
  EXPECT_TRUE(d.Logged("post 100 32796"));
  d.log.events.clear();
  d.dispatcher.Execute(2, 5);  // the record stays the extra application's
  EXPECT_EQ(d.log.events, (Events{"win.ini [Twain] Default Source=C:\\ZQ\\zqtw32.ds", "top 100", "post 100 32796"}));
}

// With no ScanParam0 or ScanPost0 in the profile, the default lists are written with the key's
// mode (2) and resolution (600) as the fifth and sixth numbers, and the trace line repeats both.
TEST(ScanParams, MissingListsAreWrittenBackAsTheDefaultWithTheKeysValues) {
  Dispatcher d;
  d.InstallPhotoStudio();
  d.keys[1].ScanMode = 2;
  d.keys[1].Resolution = 600;
  d.dispatcher.Execute(1, 5);
  EXPECT_EQ(d.scanUi.writes,
            (Events{"control_center/UIAct=1", "main_control/AutoEdge=1", "main_control/PreviewYPos=203863",
                    "scan_rect/RectWidth0=143", "scan_rect/RectHeight0=200", "scan_rect/RectXOffset0=0",
                    "scan_rect/RectYOffset0=0",
                    "scan_rect/ScanParam0=1,1,1,0,2,600,25,25,25,25,0,2,128,0,0,0,829,1170",
                    "scan_rect/ScanPost0=1,1,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"}));
  EXPECT_TRUE(d.Traced("set ui param to, ScanMode= 2, DPI= 600\n"));
}

// SetUiScanParams(0, 1, 600, ...) overwrites chosen positions. The fifth and sixth become 1 and
// 600, and the last two become 829 and 1170 from the 8.29 and 11.70 arguments. In the first case
// 9999 is replaced, while -5 and the seventh-place 300 are kept. A three-number list keeps its
// three numbers and gets the rest as listed.
TEST(ScanParams, ListsAreTakenWithoutRangeChecksAndShortListsFilled) {
  const struct {
    const char* param;
    const char* post;
    const char* writtenParam;
    const char* writtenPost;
  } cases[] = {
      // Longer than the default text, out of the dialog's ranges: kept as read.
      {"0,0,0,1,3,9999,300,-5,0,0,7,9,300,55,900,900,900,900",
       "0,3,0,1,1,0,-200,0,0,0,0,0,0,0,0,0,0,0,150,0,0,0,0,0,0,0,99,42,0,777,1,250,0",
       "0,0,0,1,1,600,300,-5,0,0,7,9,44,55,0,0,829,1170",
       "0,3,0,1,1,0,-200,0,0,0,0,0,0,0,0,0,0,0,150,0,0,0,0,0,0,0,99,42,0,0,1,250,0"},
      // Short lists: the remaining numbers from the control center's own values.
      {"1,0,1", "1,1,0", "1,0,1,0,1,600,0,0,0,0,0,2,128,0,0,0,829,1170",
       "1,1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
  };
  for (const auto& c : cases) {
    Dispatcher d;
    d.scanUi.Set("scan_rect", "ScanParam0", c.param);
    d.scanUi.Set("scan_rect", "ScanPost0", c.post);
    d.dispatcher.SetUiScanParams(0, 1, 600, 0.0f, 0.0f, 8.29f, 11.70f);
    EXPECT_EQ(d.scanUi.Get("scan_rect", "ScanParam0"), c.writtenParam);
    EXPECT_EQ(d.scanUi.Get("scan_rect", "ScanPost0"), c.writtenPost);
  }
}

// The suffix written is ActiveRect when it lies inside RectCount. Tracing the cases: 3 of 5 writes
// 3, and 7 of 2 writes 1, the last rect. -1 writes 0, 4 with no count writes 0, and 0 of 500
// writes 0.
TEST(ScanParams, TheAreaWrittenIsTheOneTheScanDialogWillRead) {
  const struct {
    const char* activeRect;
    const char* rectCount;
    const char* suffix;
  } cases[] = {{"-1", nullptr, "0"}, {"3", "5", "3"}, {"7", "2", "1"}, {"4", nullptr, "0"}, {"0", "500", "0"}};
  for (const auto& c : cases) {
    Dispatcher d;
    d.scanUi.Set("scan_rect", "ActiveRect", c.activeRect);
    if (c.rectCount) d.scanUi.Set("scan_rect", "RectCount", c.rectCount);
    d.dispatcher.WriteScanParams(0, 0, 300);
    EXPECT_NE(d.scanUi.Get("scan_rect", std::string("ScanParam") + c.suffix), "") << c.activeRect;
    EXPECT_EQ(d.scanUi.Get("scan_rect", std::string("RectWidth") + c.suffix), "143") << c.activeRect;
  }
}

// UI actions -1 and 3 write UIAct with their own value but no AutoEdge and no area.
TEST(ScanParams, OtherUiActionsLeaveTheAreaAloneButStillWriteUiAct) {
  for (int uiAction : {-1, 3}) {
    Dispatcher d;
    d.InstallPhotoStudio();
    d.keys[0].UiAction = uiAction;
    d.dispatcher.Execute(0, 5);
    EXPECT_EQ(d.scanUi.writes, (Events{"control_center/UIAct=" + std::to_string(uiAction)})) << uiAction;
  }
}

// With a null extra application and a null scan profile, FindScanUiWindow gives kNoWindow and
// Execute only warns, with no profile to write to.
TEST(ScanParams, NoScanUiProfileWritesNothing) {
  FakeActionWorld world;
  std::array<DefaultKey, kKeyCount> keys = ShippedKeys();
  CKeyActionDispatcher dispatcher(keys, nullptr, nullptr, world.system, ActionTexts{NimboText, "", "C:\\ZQ"},
                                  world.jobs);
  EXPECT_EQ(dispatcher.FindScanUiWindow(), kNoWindow);
  dispatcher.Execute(0, 5);
  EXPECT_EQ(world.log.events, (Events{"warn Bitte installieren Sie PhotoStudio"}));
}
