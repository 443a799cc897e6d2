/*
 * Tests ApplicationDriver against the fake action world: command scripts posted to a program
 * window, the search for its scan dialog, where each program's path is found, the registry and INI
 * values written for the programs, starting a program, and waiting for windows and toolbars. Most
 * tests compare the fake's event log, clock waits and traces exactly, so the expectations fix both
 * order and timing. Each case starts from a fresh fixture.
 */
#include "ApplicationDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FakeActionSystem.h"
#include "LanguageDetect.h"

namespace {

using Events = std::vector<std::string>;

// The fixture gives every test one main window; the expected events call this window 100.
struct Driver : FakeActionWorld {
  // Text 32 is the warning format whose %s takes the captions of missing programs; any other id
  // reads as "text<id>". The second text is the product name written by the setup tests.
  ActionTexts texts{[](int id) {
                      return id == 32 ? std::string("Bitte installieren Sie %s") : "text" + std::to_string(id);
                    },
                    "Zq Scanner", "C:\\ZQ"};
  ApplicationDriver driver{system, texts};
  WindowRef main = desktop.Add({"PhotoStudio", "Photo", "", kNoWindow});

  // A scan dialog popup of the main window with controls 1062 and 1, from time at on.
  WindowRef AddPopup(uint32_t at, bool enabled1062 = true) {
    const WindowRef dialog = desktop.Add({"#32770", "Scan", "", kNoWindow});
    desktop.Add({"Button", "", "", dialog, 1062, enabled1062});
    desktop.Add({"Button", "", "", dialog, 1});
    // The tests read popupAt as the clock time from which the dialog can be found as the main
    // window's popup.
    desktop.windows[main].popup = dialog;
    desktop.windows[main].popupAt = at;
    return dialog;
  }
  // Checks for one trace line regardless of order, for tests where other traces surround it.
  bool Traced(const std::string& line) const {
    return std::find(notices.traces.begin(), notices.traces.end(), line) != notices.traces.end();
  }
};

Events Repeated(const std::string& e, int n) { return Events(static_cast<size_t>(n), e); }

// Concatenates the event lists in order, so that long expected logs can be spelled out in parts.
Events Join(std::initializer_list<Events> parts) {
  Events all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

// With re-posting on but no "d" token, the window is brought to the top and the menu id is posted
// once, with no waits. The post's trace comes before the token's own trace line.
TEST(CommandScript, MenuCommandOnceAndNothingElse) {
  Driver d;
  d.driver.RunCommandScript(d.main, "m109", true);
  EXPECT_EQ(d.log.events, (Events{"top 100", "post 100 109"}));
  EXPECT_TRUE(d.clock.waits.empty());
  EXPECT_EQ(d.notices.traces, (Events{" post menu command", "command = m, action id = 109\n"}));
}

TEST(CommandScript, OcrScriptWaitsForALatePopupRepostingTheCommand) {
  Driver d;
  d.AddPopup(1000);
  d.driver.RunCommandScript(d.main, "m33013 d c1062 b1", true);
  // Posted at 0, then again at 0, 200, 400, 600 and 800 ms; the popup is there at 1000 ms.
  EXPECT_EQ(d.log.events, Join({{"top 100", "post 100 33013"}, Repeated("post 100 33013", 5),
                                {"click 1062 10,10 0", "click 1 10,10 0"}}));
  // Five 200 ms search steps run until the popup appears at 1000 ms; then a 1000 ms pause follows
  // each of the two clicks.
  EXPECT_EQ(d.clock.waits, (std::vector<int>{200, 200, 200, 200, 200, 1000, 1000}));
  EXPECT_TRUE(d.Traced(" find dialog box"));
  EXPECT_TRUE(d.Traced("hparent = 100, id = 33013 hDlg = 100\n"));
  EXPECT_TRUE(d.Traced("command = b, action id = 1\n"));
}

TEST(CommandScript, NoPopupWithinTwentySecondsClicksNothing) {
  Driver d;
  d.AddPopup(20001);
  d.driver.RunCommandScript(d.main, "m33013 d c1062 b1", true);
  // The count is the first post plus one re-post for each of the 100 steps of 200 ms within 20000
  // ms.
  EXPECT_EQ(d.log.Count("post 100 33013"), 1 + 100);
  EXPECT_EQ(d.clock.TotalWaited(), 20000);
  EXPECT_EQ(std::count_if(d.log.events.begin(), d.log.events.end(),
                          [](const std::string& e) { return e.rfind("click", 0) == 0; }),
            0);
  EXPECT_TRUE(d.Traced(" cannot find  dialog box"));
}

TEST(CommandScript, TokensTable) {
  // Each row holds the script, the re-posting flag, the popup time, whether control 1062 is
  // enabled, and the expected events and waits.
  const struct {
    const char* script;
    bool repost;
    uint32_t popupAt;
    bool enabled1062;
    Events events;
    std::vector<int> waits;
  } cases[] = {
      // "d" before any "m" searches (and re-posts) with menu id 0.
      {"d m5", true, 400, true, {"post 100 0", "post 100 0", "top 100", "post 100 5"}, {200, 200}},
      // Re-posting off: the command is posted once.
      {"m7 d c1", false, 400, true, {"top 100", "post 100 7", "click 1 10,10 0"}, {200, 200, 1000}},
      // A popup already there: no waiting.
      {"m7 d c1062", true, 0, true, {"top 100", "post 100 7", "click 1062 10,10 0"}, {1000}},
      // A disabled control gets no click and no pause.
      {"m7 d c1062 b1", true, 0, false, {"top 100", "post 100 7", "click 1 10,10 0"}, {1000}},
      // Two blanks read like one; w waits; unknown letters do nothing.
      {"m1  w300 x7   q", true, 0, true, {"top 100", "post 100 1"}, {300}},
      // Without a dialog, c and b do nothing; a missing number counts as 0.
      {"c1 b m", true, 0, true, {"top 100", "post 100 0"}, {}},
      // The command id is posted with its low 16 bits.
      {"m65537", true, 0, true, {"top 100", "post 100 1"}, {}},
  };
  // A new Driver for each row keeps one script's log and waits out of the next.
  for (const auto& c : cases) {
    Driver d;
    d.AddPopup(c.popupAt, c.enabled1062);
    d.driver.RunCommandScript(d.main, c.script, c.repost);
    EXPECT_EQ(d.log.events, c.events) << c.script;
    EXPECT_EQ(d.clock.waits, c.waits) << c.script;
  }
}

TEST(CommandScript, EveryTokenIsTracedUnknownOnesToo) {
  Driver d;
  // Without a program window nothing is posted, yet every token, known or not, is traced; "d"
  // without a number traces action id 0.
  d.driver.RunCommandScript(kNoWindow, "x7 m5 d c1", true);
  EXPECT_TRUE(d.log.events.empty()) << "no program window: nothing is posted";
  EXPECT_EQ(d.notices.traces, (Events{"command = x, action id = 7\n", "command = m, action id = 5\n",
                                      "command = d, action id = 0\n", "command = c, action id = 1\n"}));
}

TEST(CommandScript, StopsWhenTheProgramQuitsDuringAWait) {
  Driver d;
  d.AddPopup(0);
  // The first wait ends the script: the click on 1062 happens, its pause sees the quit, and b1 and
  // w100 never run.
  d.clock.quitting = true;
  d.driver.RunCommandScript(d.main, "m7 d c1062 b1 w100", true);
  EXPECT_EQ(d.log.events, (Events{"top 100", "post 100 7", "click 1062 10,10 0"}));
}

TEST(FindTwainDialog, PopupAtFirstTryAndTheTraceAround) {
  Driver d;
  const WindowRef dialog = d.AddPopup(0);
  // A popup present at time 0 is found at the first try, even with a zero timeout. Without a popup
  // the search returns kNoWindow and posts nothing.
  EXPECT_EQ(d.driver.FindTwainDialog(d.main, 9, 20000, true), dialog);
  EXPECT_EQ(d.notices.traces, (Events{"before GetLastActivePopUP", "after GetLastActivePopUP",
                                      "hDlg != hParent, seem to get dlg at first try"}));
  EXPECT_EQ(d.driver.FindTwainDialog(d.main, 9, 0, true), dialog);
  Driver none;
  EXPECT_EQ(none.driver.FindTwainDialog(none.main, 9, 0, true), kNoWindow);
  EXPECT_TRUE(none.log.events.empty());
}

TEST(Locate, WhereEachProgramIsRegistered) {
  Driver d;
  // Each key is found where its program registers: a vendor key's AppPathName, an INI value in the
  // Windows folder, or the App Paths default value, quoted or padded with blanks. Keys compare
  // without case, and an unknown key gives an empty path.
  d.registry.keys["L\\SOFTWARE\\ArcSoft\\PhotoBase\\PS5\\App1"]["AppPathName"] = "C:\\Photo Studio\\ps.exe";
  d.files.ini["C:\\WINDOWS\\yondeqel.ini|General|ProgramExe"] = "C:\\Yonde\\yonde.exe";
  d.registry.keys["L\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\docuedit.exe"][""] =
      "\"C:\\Program Files\\TB\\tb.exe\"";
  d.registry.keys["L\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ipe.exe"][""] =
      "  C:\\Ulead Editor\\ipe.exe ";
  const struct {
    const char* key;
    const char* path;
  } cases[] = {
      {"pstudio", "C:\\Photo Studio\\ps.exe"}, {"PStudio", "C:\\Photo Studio\\ps.exe"},
      {"yonde", "C:\\Yonde\\yonde.exe"},       {"docuedit", "C:\\Program Files\\TB\\tb.exe"},
      {"ipe", "C:\\Ulead Editor\\ipe.exe"},    {"tb96", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(d.driver.LocateApplication(c.key), c.path) << c.key;
}

TEST(Locate, ProgramPathOfQuotedValues) {
  // The quotes are dropped along with anything after the closing one. An unclosed quote runs to
  // the end, an unquoted path keeps its inner blanks, and blanks alone give "".
  EXPECT_EQ(ProgramPathOf("\"C:\\A B\\x.exe\" -arg"), "C:\\A B\\x.exe");
  EXPECT_EQ(ProgramPathOf("\"C:\\A B\\x.exe"), "C:\\A B\\x.exe");
  EXPECT_EQ(ProgramPathOf("C:\\A B\\x.exe"), "C:\\A B\\x.exe");
  EXPECT_EQ(ProgramPathOf("   "), "");
}

TEST(Locate, OcrApplicationByLanguage) {
  const std::string appPaths = "L\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
  const ExtraOcrApp extra{"yonde", "YondeApp", "m32796", "Yonde!!Koko"};
  // With kJapanese the extra program wins when its file exists, and the docuedit program comes
  // next. Other languages never pick the extra one. When the two registered paths name the same
  // file apart from case, nothing is found. A program that cannot be found gives one warning
  // listing the captions looked for.
  const struct {
    int language;
    const char* ownPath;    // registered path of docuedit ("" none)
    bool ownExists;
    const char* extraPath;  // registered path of yonde
    bool extraExists;
    bool found;
    const char* path;
    const char* appKey;     // the record's key afterwards
    const char* warning;
  } cases[] = {
      {kJapanese, "C:\\TB\\tb.exe", true, "C:\\Y\\y.exe", true, true, "C:\\Y\\y.exe", "yonde", nullptr},
      {kJapanese, "C:\\TB\\tb.exe", true, "C:\\Y\\y.exe", false, true, "C:\\TB\\tb.exe", "docuedit", nullptr},
      {kJapanese, "C:\\TB\\tb.exe", false, "C:\\Y\\y.exe", false, false, "", "docuedit",
       "warn Bitte installieren Sie TextBridge,Yonde!!Koko"},
      {kJapanese, "", false, "", false, false, "", "docuedit", "warn Bitte installieren Sie TextBridge"},
      {kJapanese, "C:\\Y\\y.exe", true, "c:\\y\\Y.EXE", false, false, "", "docuedit",
       "warn Bitte installieren Sie TextBridge"},
      {5, "C:\\TB\\tb.exe", true, "C:\\Y\\y.exe", true, true, "C:\\TB\\tb.exe", "docuedit", nullptr},
      {5, "C:\\TB\\tb.exe", false, "C:\\Y\\y.exe", true, false, "", "docuedit",
       "warn Bitte installieren Sie TextBridge"},
  };
  for (const auto& c : cases) {
    Driver d;
    if (*c.ownPath) d.registry.keys[appPaths + "docuedit.exe"][""] = c.ownPath;
    if (*c.extraPath) d.files.ini["C:\\WINDOWS\\yondeqel.ini|General|ProgramExe"] = c.extraPath;
    // Only paths put in sizes count as existing files.
    if (c.ownExists) d.files.sizes[c.ownPath] = 1;
    if (c.extraExists) d.files.sizes[c.extraPath] = 1;
    DefaultKey record;
    record.AppKey = "docuedit";
    record.WindowClass = "TextBridge96";
    record.CommandScript = "m33013 d c1062 b1";
    record.Caption = "TextBridge";
    std::string path;
    const std::string label = std::string(c.ownPath) + " / " + c.extraPath + " language " + std::to_string(c.language);
    // The path is compared only when something was found; the record keeps docuedit unless the
    // extra program is chosen.
    EXPECT_EQ(d.driver.LocateOcrApplication(record, &extra, c.language, path), c.found) << label;
    if (c.found) {
      EXPECT_EQ(path, c.path) << label;
    }
    EXPECT_EQ(record.AppKey, c.appKey) << label;
    EXPECT_EQ(d.log.events, c.warning ? Events{c.warning} : Events{}) << label;
    // Choosing the extra program copies all four of its values into the record.
    if (record.AppKey == "yonde") {
      EXPECT_EQ(record.WindowClass, "YondeApp");
      EXPECT_EQ(record.CommandScript, "m32796");
      EXPECT_EQ(record.Caption, "Yonde!!Koko");
    }
  }
}

TEST(Setup, TextBridgeValuesOnlyIntoItsExistingKey) {
  // Values go only into the program's key when it already exists, so the missing case logs
  // nothing.
  const std::string key = "U\\SOFTWARE\\Xerox\\TextBridge\\Classic 2.0\\TextBridge";
  Driver missing;
  missing.driver.SetupTextBridge();
  EXPECT_TRUE(missing.log.events.empty());
  Driver d;
  // Indexing the map creates the key empty, which is all the existence check needs.
  d.registry.keys[key];
  d.driver.SetupTextBridge();
  EXPECT_EQ(d.log.events, (Events{"reg " + key + " ShowMktStartUpDlg=#0", "reg " + key + " ShowMktUpGradeDlg=#0",
                                  "reg " + key + " ScannerDesc=Zq Scanner", "reg " + key + " ScannerName=Zq Scanner",
                                  "reg " + key + " ScannerType=TWAIN", "reg " + key + " UseScanner=#1"}));
  Driver unnamed;
  unnamed.texts.productName.clear();
  unnamed.registry.keys[key];
  unnamed.driver.SetupTextBridge();
  // With an empty product name only the two dialog flags are written, none of the four scanner
  // values.
  EXPECT_EQ(unnamed.log.events.size(), 2u);
}

TEST(Setup, UleadByteOnlyInsideALongEnoughFile) {
  const std::string cfg = "C:\\WINDOWS\\ulead.dat\\ipe.cfg";
  // The INI entry is always written. The byte at offset 2028 is written only when the file is
  // longer than 2028 bytes, so a file of exactly 2028 bytes gets nothing.
  const std::string ini = "ini C:\\WINDOWS\\Ulead32.ini [TWAIN] DS='Zq Scanner'";
  const struct {
    int size;  // -1: no file
    Events events;
  } cases[] = {
      {-1, {ini}},
      {2028, {ini}},
      {2029, {ini, "byte " + cfg + " @2028=0"}},
      {40000, {ini, "byte " + cfg + " @2028=0"}},
  };
  for (const auto& c : cases) {
    Driver d;
    if (c.size >= 0) d.files.sizes[cfg] = static_cast<uint64_t>(c.size);
    d.driver.SetupUlead();
    EXPECT_EQ(d.log.events, c.events) << c.size;
  }
}

TEST(Setup, YondeUsesTheSourcesOwnDialog) {
  Driver d;
  d.driver.SetupYonde();
  // Exactly one INI value is written and nothing else.
  EXPECT_EQ(d.log.events, (Events{"ini C:\\WINDOWS\\yondeqel.ini [Options] NotTwainUI=0"}));
}

TEST(Start, PausesOnlyAfterAStart) {
  Driver d;
  EXPECT_TRUE(d.driver.StartApplication("C:\\A B\\p.exe"));
  EXPECT_EQ(d.log.events, (Events{"start C:\\A B\\p.exe"}));
  // The 2000 ms pause follows only a start that succeeded; a failed start returns false without
  // waiting.
  EXPECT_EQ(d.clock.waits, (std::vector<int>{2000}));
  Driver failing;
  failing.launcher.succeeds = false;
  EXPECT_FALSE(failing.driver.StartApplication("C:\\p.exe"));
  EXPECT_TRUE(failing.clock.waits.empty());
}

TEST(WaitForWindow, DispatchesWhileLookingUntilTheTimeIsOver) {
  Driver d;
  // The window appears once the clock reaches 300, so the search ends at exactly 300.
  d.clock.duringWait = [&d] {
    if (d.clock.now >= 300 && !d.desktop.FindByClass("Late")) d.desktop.Add({"Late", "", "", kNoWindow});
  };
  const WindowRef late = d.driver.WaitForWindow("Late", 10000);
  EXPECT_NE(late, kNoWindow);
  EXPECT_EQ(d.clock.now, 300u);
  Driver never;
  EXPECT_EQ(never.driver.WaitForWindow("Never", 10000), kNoWindow);
  // A window that never comes costs the whole 10000 ms, in waits no longer than kSearchStepMs
  // each.
  EXPECT_EQ(never.clock.TotalWaited(), 10000);
  EXPECT_TRUE(std::all_of(never.clock.waits.begin(), never.clock.waits.end(),
                          [](int w) { return w <= ApplicationDriver::kSearchStepMs; }));
}

TEST(VerifyToolbar, ClicksTheMainToolbarInsideTheVerifyToolbar) {
  Driver d;
  // Control 5 carries the right caption but sits directly under the main window, so it is passed
  // over.
  d.desktop.Add({"Bar", "", "Main Toolbar", d.main, 5});  // not inside the verify toolbar
  const WindowRef verify = d.desktop.Add({"Bar", "", "VERIFY toolbar", d.main, 6});
  d.desktop.Add({"Bar", "", "Status", verify, 7});
  d.clock.duringWait = [&d, verify] {
    // Control 8 appears at 500 ms inside the verify toolbar and is the one clicked.
    if (d.clock.now >= 500 && !d.desktop.Child(verify, 8)) d.desktop.Add({"Bar", "", "Main Toolbar", verify, 8});
  };
  d.driver.ClickVerifyToolbar(d.main);
  EXPECT_EQ(d.log.events, (Events{"activate 100", "click 8 20,20 button"}));
  Driver none;
  none.driver.ClickVerifyToolbar(none.main);
  EXPECT_EQ(none.log.events, (Events{"activate 100"}));
  // Without that child the driver activates the window, waits kToolbarWaitMs in all, and clicks
  // nothing.
  EXPECT_EQ(none.clock.TotalWaited(), ApplicationDriver::kToolbarWaitMs);
}
