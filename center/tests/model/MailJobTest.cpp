/*
 * Tests CMailJob, which scans pages in a loop and hands them to a mail program, against
 * ScanJobWorld fakes for the profile, files, scanner lock, scan dialog, user answers and mail
 * programs. The fixture's cleanup callback counts and logs its calls, and Pages reads back the
 * TempFile temp0, temp1 and later entries that the job leaves in the profile. The tests check that
 * sending happens only after the scanner lock is released and that kept pages are listed and left
 * on disk. They also check that cancel, close, a failed scan and a missing program delete or send
 * the right pages.
 */
#include "CMailJob.h"

#include <gtest/gtest.h>

#include "ScanJobWorld.h"

namespace {

class MailJobTest : public ::testing::Test {
 protected:
  ScanJobWorld w;
  int cleanups = 0;
  // The first test shows this callback runs before anything else is logged.
  CMailJob job{w.context, w.mail, [this] {
                 ++cleanups;
                 w.log.Add("cleanup");
               }};

  // Reads temp0, temp1 and on until the first empty entry, so a gap ends the list.
  std::vector<std::string> Pages() const {
    std::vector<std::string> pages;
    for (int i = 0;; ++i) {
      const std::string page = w.profile.Get("TempFile", "temp" + std::to_string(i));
      if (page.empty()) return pages;
      pages.push_back(page);
    }
  }
};

// A job in a world of its own, set up before, with EmaiIndex index.
void RunMail(ScanJobWorld& world, int index) {
  // Index 0 selects the API sender and 1 or more the program fed a list file, as the tests below
  // show.
  world.profile.Set("ControlCenter", "EmaiIndex", std::to_string(index));
  CMailJob(world.context, world.mail, [] {}).Run();
}

// Used to check that no send or start happened while the lock was held (log.underLock).
bool IsSending(const std::string& event) { return event.rfind("send", 0) == 0 || event.rfind("start", 0) == 0; }

// Two kAnotherPage answers and then kProcessPages give three pages, sent in one call with the
// "[;]" separator, joined by semicolons and logged after "release".
TEST_F(MailJobTest, ThreePagesGoToMapiJoinedBySemicolonsAndAreListed) {
  w.ui.answers = {kAnotherPage, kAnotherPage, kProcessPages};
  job.Run();
  EXPECT_EQ(w.log.events.front(), "cleanup");
  const std::vector<std::string> pages = w.Scanned();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(w.log.Count("send [;] " + pages[0] + ";" + pages[1] + ";" + pages[2]), 1);
  EXPECT_EQ(Pages(), pages);
  for (const std::string& page : pages) {
    EXPECT_TRUE(w.files.Exists(page)) << page;  // the e-mail program may still read them
    EXPECT_EQ(page.substr(page.size() - 4), ".bmp");
  }
  EXPECT_LT(w.IndexOf("release"), w.IndexOf("send [;] " + pages[0] + ";" + pages[1] + ";" + pages[2]));
  for (const std::string& e : w.log.underLock) EXPECT_FALSE(IsSending(e)) << e;
  EXPECT_EQ(w.log.Count("next page"), 3);
  EXPECT_TRUE(w.ui.warnings.empty());
}

// One request: colour (mode 0) at 75 dpi, 0 to 8.5 across and 0.25 to 12 down, DibOrder 1. Unary
// plus hands EXPECT_EQ a plain value instead of a reference to the field.
TEST_F(MailJobTest, ScansColourAt75DpiOverTheLetterWidth) {
  w.ui.answers = {kProcessPages};
  job.Run();
  ASSERT_EQ(w.scanner.requests.size(), 1u);
  const ScanRequest& r = w.scanner.requests[0];
  EXPECT_EQ(+r.Param.Left, 0.0f);
  EXPECT_EQ(+r.Param.Right, 8.5f);
  EXPECT_EQ(+r.Param.Top, 0.25f);  // the default's
  EXPECT_EQ(+r.Param.Bottom, 12.0f);
  EXPECT_EQ(+r.Param.ScanMode, 0);
  EXPECT_EQ(+r.Param.Resolution, 75);
  EXPECT_EQ(+r.DibOrder, 1);
}

// zqv1.bmp already exists, so numbering skips it and the pages are zqv2.bmp and zqv3.bmp. The
// zqvN.tmp names used along the way are all deleted, and the existing file is neither used nor
// deleted.
TEST_F(MailJobTest, PageNamesAreReservedAndTheUniqueNamesDeleted) {
  w.files.existing.insert("C:\\TEMP\\zqv1.bmp");  // not ours to overwrite
  w.ui.answers = {kAnotherPage, kProcessPages};
  job.Run();
  EXPECT_EQ(w.Scanned(), (std::vector<std::string>{"C:\\TEMP\\zqv2.bmp", "C:\\TEMP\\zqv3.bmp"}));
  for (const char* unique : {"C:\\TEMP\\zqv1.tmp", "C:\\TEMP\\zqv2.tmp", "C:\\TEMP\\zqv3.tmp"}) {
    EXPECT_FALSE(w.files.Exists(unique)) << unique;
  }
  EXPECT_TRUE(w.files.Exists("C:\\TEMP\\zqv1.bmp"));
  EXPECT_EQ(w.log.Count("delete C:\\TEMP\\zqv1.bmp"), 0);
}

TEST_F(MailJobTest, NetscapeGetsTheListFileOnItsCommandLine) {
  // The quotes are taken off the program path. The command line is the quoted path, -compose, and
  // @ plus the list file, which holds the pages separated by CRLF; no API send occurs.
  for (int index : {1, 5}) {  // an index beyond the list is the list's last entry
    ScanJobWorld world;
    world.mail.netscape = "\"C:\\Program Files\\Netscape\\netscape.exe\"";
    world.files.existing.insert("C:\\Program Files\\Netscape\\netscape.exe");
    world.ui.answers = {kAnotherPage, kProcessPages};
    RunMail(world, index);
    const std::vector<std::string> pages = world.Scanned();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(world.mail.program, "C:\\Program Files\\Netscape\\netscape.exe");
    EXPECT_EQ(world.mail.commandLine,
              "\"C:\\Program Files\\Netscape\\netscape.exe\" -compose @C:\\TEMP\\QvoSend.lst");
    EXPECT_EQ(world.files.texts["C:\\TEMP\\QvoSend.lst"], pages[0] + "\r\n" + pages[1]);
    EXPECT_EQ(world.log.Count("send"), 0);
    for (const std::string& e : world.log.underLock) EXPECT_FALSE(IsSending(e)) << e;
    EXPECT_EQ(world.profile.Get("TempFile", "temp1"), pages[1]);
  }
}

// Index 0 or -4 uses the first program and warns with its name when mapi is false. Index 1 warns
// when the second program is unset or its file is missing. Each case stops before locking or
// scanning.
TEST_F(MailJobTest, AMissingMailProgramIsNamedAndNothingIsScanned) {
  struct Case {
    int index;
    bool mapi;
    std::optional<std::string> netscape;
    std::string warning;
  } cases[] = {
      {0, false, std::nullopt, "Bitte installieren Sie Microsoft Exchange"},
      {-4, false, std::nullopt, "Bitte installieren Sie Microsoft Exchange"},
      {1, true, std::nullopt, "Please install Netscape Communicator"},
      {1, true, std::string("C:\\Gone\\netscape.exe"), "Please install Netscape Communicator"},
  };
  for (const Case& c : cases) {
    ScanJobWorld world;
    world.mail.mapi = c.mapi;
    world.mail.netscape = c.netscape;
    RunMail(world, c.index);
    EXPECT_EQ(world.ui.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(world.log.Count("lock"), 0);
    EXPECT_TRUE(world.scanner.requests.empty());
  }
}

// kMapiSuccess and kMapiUserAbort give no warning, while any other result (2 here) gives the
// start-failure text. For the second program, a failed start or an unwritable list file warns.
// Either way the scanned page stays listed.
TEST_F(MailJobTest, AFailedSendIsReportedButNotTheUsersCancel) {
  struct Case {
    int index;
    unsigned long mapiResult;
    bool starts, listWritable;
    std::vector<std::string> warnings;
  } cases[] = {
      {0, kMapiSuccess, true, true, {}},
      {0, kMapiUserAbort, true, true, {}},
      {0, 2, true, true, {"Starten von Microsoft Exchange erfolglos"}},
      {1, kMapiSuccess, false, true, {"Starten von Netscape Communicator erfolglos"}},
      {1, kMapiSuccess, true, false, {"Starten von Netscape Communicator erfolglos"}},
  };
  for (const Case& c : cases) {
    ScanJobWorld world;
    world.mail.sendResult = c.mapiResult;
    world.mail.starts = c.starts;
    world.mail.netscape = "C:\\nc.exe";
    world.files.existing.insert("C:\\nc.exe");
    world.files.writable = c.listWritable;
    world.ui.answers = {kProcessPages};
    RunMail(world, c.index);
    EXPECT_EQ(world.ui.warnings, c.warnings) << c.index << " " << c.mapiResult;
    EXPECT_EQ(world.profile.Get("TempFile", "temp0"), world.Scanned().at(0));
  }
}

// kCancelPages deletes both pages, sends and lists nothing, and leaves the lock released.
TEST_F(MailJobTest, CancelDeletesThePagesAndSendsNothing) {
  w.ui.answers = {kAnotherPage, kCancelPages};
  job.Run();
  ASSERT_EQ(w.Scanned().size(), 2u);
  for (const std::string& page : w.Scanned()) EXPECT_FALSE(w.files.Exists(page));
  EXPECT_EQ(w.log.Count("send"), 0);
  EXPECT_TRUE(Pages().empty());
  EXPECT_FALSE(w.log.lockHeld);
}

TEST_F(MailJobTest, ACloseDuringAScanAsksNothingMoreAndSendsNothing) {
  w.ui.answers = {kAnotherPage, kAnotherPage};
  // The dialog closes during the second scan, so the second next-page question is never asked and
  // both pages are deleted as on cancel.
  w.ui.closeAtDispatch = 2;
  job.Run();
  ASSERT_EQ(w.Scanned().size(), 2u);
  EXPECT_EQ(w.log.Count("next page"), 1);
  for (const std::string& page : w.Scanned()) EXPECT_FALSE(w.files.Exists(page));
  EXPECT_EQ(w.log.Count("send"), 0);
  EXPECT_TRUE(Pages().empty());
  EXPECT_FALSE(w.log.lockHeld);
}

// The second scan fails, yet the first page is still sent and listed alone, the failed page is
// deleted and the scanning dialog is closed once.
TEST_F(MailJobTest, AFailedScanSendsThePagesBefore) {
  w.ui.answers = {kAnotherPage, kAnotherPage};
  w.scanner.failingScans = {1};
  job.Run();
  const std::vector<std::string> pages = w.Scanned();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(w.log.Count("send [;] " + pages[0]), 1);
  EXPECT_FALSE(w.files.Exists(pages[1]));
  EXPECT_EQ(Pages(), std::vector<std::string>{pages[0]});
  EXPECT_EQ(w.log.Count("scanning closed"), 1);
}

// Without the lock the job ends silently; with the lock but no scanner it warns once. Neither case
// shows the scanning dialog or keeps the lock.
TEST_F(MailJobTest, NoLockOrNoScannerEndsTheJobReleased) {
  for (bool lockFree : {false, true}) {
    ScanJobWorld world;
    world.scanner.lockFree = lockFree;
    world.scanner.ready = world.scanner.connects = false;
    RunMail(world, 0);
    EXPECT_TRUE(world.scanner.requests.empty());
    EXPECT_EQ(world.ui.warnings.size(), lockFree ? 1u : 0u);
    EXPECT_EQ(world.log.Count("scanning shown"), 0);
    EXPECT_FALSE(world.log.lockHeld);
  }
}

}  // namespace
