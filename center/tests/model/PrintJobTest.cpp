/*
 * Checks the scan-and-print job against in-memory fakes: how the scan window is fitted to a
 * printer page, which printer each kind of job opens, and the order of scanning, questions,
 * printing and deletion in the shared event log. Each test uses either the fixture's world or a
 * fresh ScanJobWorld per case. It sets printer and fax driver names in the ControlCenter profile
 * section, then calls Prepare followed by Run. Assertions read the logged events, the subset
 * logged while the scanner port lock was held, the recorded scan requests and which temp files
 * still exist.
 */
#include "CPrintJob.h"

#include <gtest/gtest.h>

#include "ScanAreaFit.h"
#include "ScanJobWorld.h"

namespace {

// Sets only the first window and resolution entries; value-initialisation leaves every other entry
// zero. The glass then spans right/dpi by bottom/dpi inches, so Glass(2550, 3508, 300) is 8.5 by
// about 11.6933 inches.
ScannerCaps Glass(int right, int bottom, int dpi) {
  ScannerCaps caps{};
  caps.WindowRight[0] = static_cast<int16_t>(right);
  caps.WindowBottom[0] = static_cast<int16_t>(bottom);
  caps.OpticalDPI[0] = static_cast<int16_t>(dpi);
  return caps;
}

TEST(ScanAreaFit, CentresThePrintablePageOnTheGlass) {
  struct Case {
    PrinterPage page;
    ScanWindow expected;
  } cases[] = {
      {{4760, 6779, 600, 600, 100}, {0.2833f, 0.1667f, 8.2167f, 11.465f}},
      {{5400, 6000, 600, 600, 0}, {0.0f, 0.0f, 8.5f, 10.0f}},          // wider than the glass
      {{2400, 3400, 300, 300, 150}, {0.25f, 0.5f, 8.25f, 11.6933f}},    // longer: cut at the glass
      {{2400, 2200, 300, 200, 50}, {0.25f, 0.25f, 8.25f, 11.25f}},      // other vertical resolution
  };
  for (const Case& c : cases) {
    ScanWindow area;
    // ASSERT stops the loop when the fit fails, because area would then hold nothing meaningful to
    // compare.
    ASSERT_TRUE(FitScanAreaToPage(c.page, Glass(2550, 3508, 300), area));
    EXPECT_NEAR(area.left, c.expected.left, 1e-4);
    EXPECT_NEAR(area.top, c.expected.top, 1e-4);
    EXPECT_NEAR(area.right, c.expected.right, 1e-4);
    EXPECT_NEAR(area.bottom, c.expected.bottom, 1e-4);
  }
}

// Each of the three divisors used by the fit is zero in exactly one call, and each such call must
// report failure.
TEST(ScanAreaFit, RefusesMissingResolutions) {
  ScanWindow area;
  EXPECT_FALSE(FitScanAreaToPage({4760, 6779, 0, 600, 0}, Glass(2550, 3508, 300), area));
  EXPECT_FALSE(FitScanAreaToPage({4760, 6779, 600, 0, 0}, Glass(2550, 3508, 300), area));
  EXPECT_FALSE(FitScanAreaToPage({4760, 6779, 600, 600, 0}, Glass(2550, 3508, 0), area));
}

// rfind with position 0 can only match at the start, so this is a prefix test over exactly the
// words the fake printer target logs.
bool IsPrinting(const std::string& event) {
  for (const char* word : {"startdoc", "read", "startpage", "draw", "endpage", "enddoc", "abortdoc"}) {
    if (event.rfind(word, 0) == 0) return true;
  }
  return false;
}

class PrintJobTest : public ::testing::Test {
 protected:
  ScanJobWorld w;
  std::vector<std::string> scanUiWrites;
  // Declared after w and scanUiWrites, so both already exist when the job is built with references
  // into w. The factory wraps every profile the job opens in a RecordingProfile, so each integer
  // write lands in scanUiWrites as path:section/key=value.
  CPrintJob job{w.context, w.printers, [this](const std::string& path) {
                  auto profile = std::make_unique<RecordingProfile>(path, scanUiWrites);
                  return std::unique_ptr<ProfileStore>(std::move(profile));
                }};

  // Records integer writes in the shared vector instead of storing them; other profile calls
  // behave as in FakeProfile.
  struct RecordingProfile : FakeProfile {
    RecordingProfile(std::string path, std::vector<std::string>& out) : path_(std::move(path)), out_(out) {}
    void WriteInt(const std::string& section, const std::string& key, int value) override {
      out_.push_back(path_ + ":" + section + "/" + key + "=" + std::to_string(value));
    }
    std::string path_;
    std::vector<std::string>& out_;
  };

  // Every fixture test starts with both driver names set; tests that need one missing remove it
  // afterwards.
  void SetUp() override {
    w.profile.Set("ControlCenter", "PrinterDriver", "Office PDF");
    w.profile.Set("ControlCenter", "FaxDriver", "Fax Modem");
  }
  // Run is reached only when Prepare succeeds; in the copy test the 1 and 300 reappear in the scan
  // request as ScanMode and Resolution.
  bool RunPrepared(PrintKind kind) { return job.Prepare(kind, 1, 300, "C:\\zq\\scanui.ini") && job.Run(); }
};

// Prepare alone must log nothing, and only a Copy with a non-empty scan UI path writes
// ScanQuality=5 into it. A fax with an empty driver name, or a copy whose PrinterDriver key is
// gone, fails to prepare.
TEST_F(PrintJobTest, PrepareTakesThePrinterOfTheKind) {
  EXPECT_TRUE(job.Prepare(PrintKind::Copy, 1, 300, "C:\\zq\\scanui.ini"));
  EXPECT_EQ(scanUiWrites, std::vector<std::string>{"C:\\zq\\scanui.ini:main_control/ScanQuality=5"});
  EXPECT_TRUE(job.Prepare(PrintKind::Copy, 1, 300, ""));
  EXPECT_TRUE(job.Prepare(PrintKind::Fax, 1, 300, "C:\\zq\\scanui.ini"));
  EXPECT_EQ(scanUiWrites.size(), 1u);  // neither without a path nor for a fax
  w.profile.Set("ControlCenter", "FaxDriver", "");
  EXPECT_FALSE(job.Prepare(PrintKind::Fax, 1, 300, ""));
  w.profile.values.erase("ControlCenter/PrinterDriver");
  EXPECT_FALSE(job.Prepare(PrintKind::Copy, 1, 300, ""));
  EXPECT_TRUE(w.log.events.empty());
}

// The fake printer's default page equals the first fit case, so the scan window must carry the
// same four values.
TEST_F(PrintJobTest, CopyScansOnePageFittedToThePrinterAndPrintsIt) {
  ASSERT_TRUE(RunPrepared(PrintKind::Copy));
  EXPECT_EQ(w.printers.opened, "Office PDF");
  ASSERT_EQ(w.scanner.requests.size(), 1u);
  const ScanRequest& r = w.scanner.requests[0];
  EXPECT_NEAR(r.Param.Left, 0.2833, 1e-4);
  EXPECT_NEAR(r.Param.Top, 0.1667, 1e-4);
  EXPECT_NEAR(r.Param.Right, 8.2167, 1e-4);
  EXPECT_NEAR(r.Param.Bottom, 11.465, 1e-4);
  EXPECT_EQ(+r.Param.ScanMode, 1);
  EXPECT_EQ(+r.Param.Resolution, 300);
  EXPECT_EQ(+r.DibOrder, 1);
  const std::string page = w.Scanned().at(0);
  EXPECT_EQ(page.rfind("C:\\TEMP\\zqv", 0), 0u);
  EXPECT_EQ(page.substr(page.size() - 4), ".tmp");
  EXPECT_EQ(w.log.Count("next page"), 0);
  const std::vector<std::string> printing{"startdoc Scan Center", "read " + page, "startpage",
                                          "draw " + page + " 4760x6779", "endpage", "enddoc"};
  const size_t start = w.IndexOf("startdoc Scan Center");
  // The strict less-than also demands at least one event after the six printing events.
  ASSERT_LT(start + printing.size(), w.log.events.size());
  EXPECT_EQ(std::vector<std::string>(w.log.events.begin() + start, w.log.events.begin() + start + 6), printing);
  // The port lock must be released before the document starts, and no printing event may be logged
  // while it is held. The page is deleted only after the scanning display closes, and the lock
  // ends released.
  EXPECT_LT(w.IndexOf("release"), start);
  for (const std::string& e : w.log.underLock) EXPECT_FALSE(IsPrinting(e)) << e;
  EXPECT_LT(w.IndexOf("enddoc"), w.IndexOf("scanning closed"));
  EXPECT_LT(w.IndexOf("scanning closed"), w.IndexOf("delete " + page));
  EXPECT_FALSE(w.files.Exists(page));
  EXPECT_FALSE(w.log.lockHeld);
}

TEST_F(PrintJobTest, FaxScansWhileAnotherPageIsAsked) {
  // Two kAnotherPage answers and then kProcessPages give three scans, a question after each, and
  // one document of three pages.
  w.ui.answers = {kAnotherPage, kAnotherPage, kProcessPages};
  ASSERT_TRUE(RunPrepared(PrintKind::Fax));
  EXPECT_EQ(w.printers.opened, "Fax Modem");
  EXPECT_EQ(w.Scanned().size(), 3u);
  EXPECT_EQ(w.log.Count("next page"), 3);
  EXPECT_EQ(w.log.Count("startpage"), 3);
  EXPECT_EQ(w.log.Count("endpage"), 3);
  EXPECT_EQ(w.log.Count("startdoc"), 1);
  for (const std::string& page : w.Scanned()) EXPECT_FALSE(w.files.Exists(page));
  // Next-page dialogs run under the lock; printing never does.
  EXPECT_EQ(std::count(w.log.underLock.begin(), w.log.underLock.end(), "next page"), 3);
  for (const std::string& e : w.log.underLock) EXPECT_FALSE(IsPrinting(e)) << e;
}

// In the first case the second question cancels after two scans. In the second, the third scan
// (number 2, counted from 0) fails. In the third, the first scan fails with no answers queued. No
// document starts, and each scanned page is deleted exactly once. The null profile factory goes
// with an empty scan UI path, for which the Prepare test saw no profile write.
TEST_F(PrintJobTest, CancelOrAFailedScanPrintsNothingAndDeletesThePages) {
  struct Case {
    std::deque<int> answers;
    std::set<int> failingScans;
    size_t scans;
  } cases[] = {
      {{kAnotherPage, kCancelPages}, {}, 2},
      {{kAnotherPage, kAnotherPage}, {2}, 3},
      {{}, {0}, 1},
  };
  for (const Case& c : cases) {
    ScanJobWorld world;
    world.profile.Set("ControlCenter", "FaxDriver", "Fax Modem");
    world.ui.answers = c.answers;
    world.scanner.failingScans = c.failingScans;
    CPrintJob fax(world.context, world.printers, nullptr);
    ASSERT_TRUE(fax.Prepare(PrintKind::Fax, 0, 200, ""));
    EXPECT_FALSE(fax.Run());
    EXPECT_EQ(world.Scanned().size(), c.scans);
    EXPECT_EQ(world.log.Count("startdoc"), 0);
    for (const std::string& page : world.Scanned()) {
      EXPECT_FALSE(world.files.Exists(page)) << page;
      EXPECT_EQ(world.log.Count("delete " + page), 1) << page;
    }
    EXPECT_FALSE(world.log.lockHeld);
  }
}

// The program closed while a page was scanned (its message is dispatched
// after the scan): the job asks nothing more, prints nothing and deletes
// what it scanned.
TEST_F(PrintJobTest, ACloseDuringAScanEndsTheJobWithNothingAskedOrPrinted) {
  // closeAtDispatch counts from 1. With 1 the close arrives at the dispatch after the first scan,
  // so nothing is asked. With 2 the first question gets kAnotherPage and the close follows the
  // second scan, giving two scans and one question.
  struct Case {
    PrintKind kind;
    int closeAtDispatch;
    int questions;
  } cases[] = {{PrintKind::Copy, 1, 0}, {PrintKind::Fax, 1, 0}, {PrintKind::Fax, 2, 1}};
  for (const Case& c : cases) {
    ScanJobWorld world;
    world.profile.Set("ControlCenter", "PrinterDriver", "Office PDF");
    world.profile.Set("ControlCenter", "FaxDriver", "Fax Modem");
    world.ui.answers = {kAnotherPage, kAnotherPage};
    world.ui.closeAtDispatch = c.closeAtDispatch;
    CPrintJob job(world.context, world.printers, nullptr);
    ASSERT_TRUE(job.Prepare(c.kind, 0, 200, ""));
    EXPECT_FALSE(job.Run());
    EXPECT_EQ(world.Scanned().size(), size_t(c.closeAtDispatch));
    EXPECT_EQ(world.log.Count("next page"), c.questions);
    EXPECT_EQ(world.log.Count("startdoc"), 0);
    for (const std::string& page : world.Scanned()) EXPECT_FALSE(world.files.Exists(page)) << page;
    EXPECT_FALSE(world.log.lockHeld);
  }
}

// zqv2 is marked unreadable, so its read is logged but neither startpage nor draw follows. The job
// reads zqv3 next and still ends the document normally.
TEST_F(PrintJobTest, APageThatCannotBeReadIsSkippedAndTheOthersPrint) {
  w.ui.answers = {kAnotherPage, kAnotherPage, kProcessPages};
  w.printers.unreadable = {"C:\\TEMP\\zqv2.tmp"};
  EXPECT_TRUE(RunPrepared(PrintKind::Fax));
  const size_t start = w.IndexOf("startdoc Scan Center");
  ASSERT_LT(start, w.log.events.size());
  const std::vector<std::string> printing(w.log.events.begin() + start, w.log.events.begin() + start + 10);
  EXPECT_EQ(printing, (std::vector<std::string>{"startdoc Scan Center", "read C:\\TEMP\\zqv1.tmp", "startpage",
                                                "draw C:\\TEMP\\zqv1.tmp 4760x6779", "endpage",
                                                "read C:\\TEMP\\zqv2.tmp", "read C:\\TEMP\\zqv3.tmp", "startpage",
                                                "draw C:\\TEMP\\zqv3.tmp 4760x6779", "endpage"}));
  EXPECT_EQ(w.log.Count("enddoc"), 1);
  EXPECT_EQ(w.log.Count("abortdoc"), 0);
  for (const std::string& page : w.Scanned()) EXPECT_FALSE(w.files.Exists(page)) << page;
}

// In the first pass the only page cannot be read; in the second it reads but DrawBitmap fails.
// Both must abort the document without ending the page or the document, and still delete the page.
TEST_F(PrintJobTest, NoReadablePageOrAPageDrawnWithoutItsPictureAbortsTheDocument) {
  for (const bool readable : {false, true}) {
    ScanJobWorld world;
    world.profile.Set("ControlCenter", "PrinterDriver", "Office PDF");
    world.printers.unreadable = {"C:\\TEMP\\zqv1.tmp"};
    if (readable) {
      world.printers.unreadable.clear();
      world.printers.drawable = false;
    }
    CPrintJob copy(world.context, world.printers, [](const std::string&) { return std::make_unique<FakeProfile>(); });
    ASSERT_TRUE(copy.Prepare(PrintKind::Copy, 0, 300, ""));
    EXPECT_FALSE(copy.Run()) << readable;
    EXPECT_EQ(world.log.Count("abortdoc"), 1) << readable;
    EXPECT_EQ(world.log.Count("enddoc"), 0) << readable;
    EXPECT_EQ(world.log.Count("endpage"), 0) << readable;
    EXPECT_FALSE(world.files.Exists("C:\\TEMP\\zqv1.tmp"));
  }
}

// When StartPage fails nothing is drawn and the document is ended, not aborted, yet Run reports
// failure.
TEST_F(PrintJobTest, APageThatCannotStartEndsTheDocumentAsFailed) {
  w.printers.pagesStart = false;
  EXPECT_FALSE(RunPrepared(PrintKind::Copy));
  EXPECT_EQ(w.log.Count("draw"), 0);
  EXPECT_EQ(w.log.Count("enddoc"), 1);
}

// In the first case the lock is never free. In the second the scanner is neither ready nor
// connectable, giving one warning with the fake UI's text for id 35. In the third the printer
// yields no context. None may request a scan or show the scanning display, and every lock taken
// must be released.
TEST_F(PrintJobTest, NoLockNoScannerOrNoPrinterEndsWithNothingScanned) {
  struct Case {
    bool lockFree, ready, connects, makesContext;
    int warnings;
  } cases[] = {
      {false, true, true, true, 0},
      {true, false, false, true, 1},
      {true, true, true, false, 0},
  };
  for (const Case& c : cases) {
    ScanJobWorld world;
    world.profile.Set("ControlCenter", "PrinterDriver", "Office PDF");
    world.scanner.lockFree = c.lockFree;
    world.scanner.ready = c.ready;
    world.scanner.connects = c.connects;
    world.printers.makesContext = c.makesContext;
    CPrintJob copy(world.context, world.printers, [](const std::string&) { return std::make_unique<FakeProfile>(); });
    ASSERT_TRUE(copy.Prepare(PrintKind::Copy, 0, 300, ""));
    EXPECT_FALSE(copy.Run());
    EXPECT_TRUE(world.scanner.requests.empty());
    EXPECT_EQ(world.log.Count("scanning shown"), 0);
    EXPECT_EQ(world.ui.warnings.size(), static_cast<size_t>(c.warnings));
    if (c.warnings) {
      EXPECT_EQ(world.ui.warnings[0], "Scanner nicht gefunden");
    }
    EXPECT_FALSE(world.log.lockHeld);
    EXPECT_EQ(world.log.Count("lock"), world.log.Count("release"));
  }
}

// The scanner fake adds each requested timeout to the clock instead of waiting, so the clock shows
// the total wait. It must be at least 10000 ms and under 10200 ms, spread over more than ten
// tries, with a dispatch between successive tries.
TEST_F(PrintJobTest, TheLockIsWaitedForTenSecondsWhileMessagesAreDispatched) {
  w.scanner.lockFree = false;
  ASSERT_TRUE(job.Prepare(PrintKind::Copy, 0, 300, ""));
  EXPECT_FALSE(job.Run());
  EXPECT_GE(w.ui.clock, 10000u);
  EXPECT_LT(w.ui.clock, 10200u);
  EXPECT_GE(w.ui.dispatches, w.scanner.tries - 1);
  EXPECT_GT(w.scanner.tries, 10);
}

// Only a port beginning with LPT, or one that cannot be found (nullopt), gets the stored 3000 ms
// wait, and that wait is the run's last event. FILE:, a network path and another scheme do not
// wait, yet the value is still the last profile write.
TEST_F(PrintJobTest, WaitsForThePrinterOnlyOnLptPortsOrWhenItCannotBeOpened) {
  struct Case {
    std::optional<std::string> port;
    bool waits;
  } cases[] = {
      {std::string("LPT1:"), true}, {std::string("FILE:"), false}, {std::string("\\\\server\\laser"), false},
      {std::string("cups:PDF"), false}, {std::nullopt, true},
  };
  for (const Case& c : cases) {
    ScanJobWorld world;
    world.profile.Set("ControlCenter", "PrinterDriver", "Office PDF");
    world.profile.Set("ControlCenter", "WaitForPrinter", "3000");
    world.printers.port = c.port;
    CPrintJob copy(world.context, world.printers, [](const std::string&) { return std::make_unique<FakeProfile>(); });
    ASSERT_TRUE(copy.Prepare(PrintKind::Copy, 0, 300, ""));
    EXPECT_TRUE(copy.Run());
    EXPECT_EQ(world.log.Count("wait 3000"), c.waits ? 1 : 0) << c.port.value_or("unopenable");
    EXPECT_EQ(world.log.events.back().rfind("wait", 0) == 0, c.waits);
    EXPECT_EQ(world.profile.writes.back(), "ControlCenter/WaitForPrinter=3000");
  }
}

// A stored value above 120000 is lowered to 120000 and a negative one raised to 0. The clamped
// value is both waited and written back.
TEST_F(PrintJobTest, WaitForPrinterIsHeldToTwoMinutes) {
  const struct {
    const char* stored;
    int waited;
  } cases[] = {{"2147483647", 120000}, {"120000", 120000}, {"-20", 0}};
  for (const auto& c : cases) {
    ScanJobWorld world;
    world.profile.Set("ControlCenter", "PrinterDriver", "Office PDF");
    world.profile.Set("ControlCenter", "WaitForPrinter", c.stored);
    world.printers.port = std::string("LPT1:");
    CPrintJob copy(world.context, world.printers, [](const std::string&) { return std::make_unique<FakeProfile>(); });
    ASSERT_TRUE(copy.Prepare(PrintKind::Copy, 0, 300, ""));
    EXPECT_TRUE(copy.Run());
    EXPECT_EQ(world.log.Count("wait "), 1) << c.stored;
    EXPECT_EQ(world.log.events.back(), "wait " + std::to_string(c.waited)) << c.stored;
    EXPECT_EQ(world.profile.Get("ControlCenter", "WaitForPrinter"), std::to_string(c.waited)) << c.stored;
  }
}

// With no stored WaitForPrinter, the LPT2: printer waits 15000 ms and that value is stored.
TEST_F(PrintJobTest, WaitForPrinterDefaultsToFifteenSecondsAndIsWrittenBack) {
  w.printers.port = std::string("LPT2:");
  EXPECT_TRUE(RunPrepared(PrintKind::Copy));
  EXPECT_EQ(w.log.Count("wait 15000"), 1);
  EXPECT_EQ(w.profile.Get("ControlCenter", "WaitForPrinter"), "15000");
}

}  // namespace
