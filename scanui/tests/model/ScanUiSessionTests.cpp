/*
 * Exercises ScanUiSession against the fakes from SessionFakes.h. The fixture builds a session over
 * a FakeDriver, FakeDialog, FakePlatform and two MemoryProfiles, and most tests drive it through
 * StartScanSession, ScanInit, Scan, ScanEnd and EndScanSession, then check what the fakes
 * recorded. The port lock is followed through the driver's locksHeld and lockTakes counters, the
 * dialog's progress through its steps and percents logs, and time through the platform's simulated
 * tick count. Scan areas are heap objects owned by the dialog, so the tests that destroy the
 * window or erase an area check that the session reads from its own copy afterwards.
 */
#include <gtest/gtest.h>

#include "ColorProfileInstaller.h"
#include "ScanUiIni.h"
#include "ScanUiSession.h"
#include "SessionFakes.h"

namespace {

using namespace scanui_ini;

// The session reaches the fakes through pointers, so a test changes driver, dialog, platform or
// profile fields directly, and the session's next call sees the change.
class ScanUiSessionTest : public testing::Test {
 protected:
  ScanUiSessionTest() {
    ScanUiServices services;
    services.driver = &driver;
    services.dialog = &dialog;
    services.platform = &platform;
    services.scanUiIni = &ini;
    services.oemIni = &oem;
    // The gamma that GetDefScanStruct writes into the default request;
    // DefaultRequestCarriesTheEditionsGamma expects 17 in each of its four 16-bit slots.
    services.oemGamma = 17;
    session = std::make_unique<ScanUiSession>(services);
  }
  // The dialog shown with two areas; area 1 carries its own settings.
  void ShowDialogWithAreas() {
    dialog.window = true;
    ScanRequest first{}, second{};
    first.Param.Resolution = 100;
    second.Param.Resolution = 300;
    second.Param.ScanMode = kScanGray;
    second.DibOrder = 0;
    dialog.AddArea(first);
    dialog.AddArea(second);
  }
  // Passes the fixture's request, header and line-size outputs to ScanInit; uiShown decides
  // whether the dialog's area at index area replaces the request.
  int Init(int uiShown, int16_t area = 0) {
    return session->ScanInit(uiShown, &request, &header, &lineBytes, area);
  }

  FakeDriver driver;
  FakeDialog dialog;
  FakePlatform platform;
  MemoryProfile ini, oem;
  std::unique_ptr<ScanUiSession> session;
  ScanRequest request{};
  BmpInfoHeader header{};
  int32_t lineBytes = 0;
  // Room for 100 lines of the 8 bytes per line that FakeDriver::SS_ScanInit reports.
  uint8_t buffer[8 * 100] = {};
};

// A null request is refused before any port lock is taken or the driver's SS_ScanInit is reached.
TEST_F(ScanUiSessionTest, ScanInitWithoutRequestTakesNoLock) {
  EXPECT_EQ(session->ScanInit(0, nullptr, &header, &lineBytes, 0), 0);
  EXPECT_EQ(driver.lockTakes, 0);
  EXPECT_EQ(driver.scanInits, 0);
}

// The first call writes the dialog's area count (2 here) and leaves the idle period. A second call
// returns 0 and leaves count untouched, and only ScanEnd makes the session idle again.
TEST_F(ScanUiSessionTest, StartScanSessionOncePerIdlePeriod) {
  ShowDialogWithAreas();
  int16_t count = -5;
  EXPECT_EQ(session->StartScanSession(&count), 1);
  EXPECT_EQ(count, 2);
  count = -5;
  EXPECT_EQ(session->StartScanSession(&count), 0);
  EXPECT_EQ(count, -5) << "nothing written the second time";
  ASSERT_EQ(Init(1), 1);
  session->ScanEnd();
  EXPECT_EQ(session->StartScanSession(&count), 1) << "idle again after the scan's end";
}

// With the dialog shown, ScanInit copies the caller's DibOrder into area 1 and copies area 1 back
// over the caller's request. It fills in the driver's default exposure {11, 22, 33, 44} in both
// and keeps its own copy in activeArea, and the driver is initialised with exactly that request.
TEST_F(ScanUiSessionTest, ScanInitTakesTheAreaAndKeepsTheCallersLineOrder) {
  ShowDialogWithAreas();
  request.DibOrder = 1;
  request.Param.Resolution = 600;
  ASSERT_EQ(Init(1, 1), 1);
  const ScanRequest& area = *dialog.areas[1];
  EXPECT_EQ(int(area.DibOrder), 1) << "the caller's line order goes into the area";
  EXPECT_EQ(int(request.Param.Resolution), 300) << "the area's settings take the place of the caller's";
  EXPECT_EQ(int(request.Param.ScanMode), kScanGray);
  EXPECT_EQ(int(request.Param.Exposure[2]), 33) << "the scanner's default exposure";
  EXPECT_EQ(int(area.Param.Exposure[3]), 44);
  EXPECT_EQ(std::memcmp(&request, &area, sizeof request), 0);
  EXPECT_EQ(std::memcmp(&driver.lastInitRequest, &area, sizeof request), 0);
  EXPECT_EQ(driver.locksHeld, 1) << "the lock stays held until the scan's end";
  ASSERT_TRUE(session->State().activeArea.has_value());
  EXPECT_EQ(std::memcmp(&*session->State().activeArea, &area, sizeof area), 0) << "the session's copy of the area";
}

// uiShown 0 bypasses the areas even though the dialog has two: the caller's resolution 75 reaches
// the driver unchanged and no exposure defaults are added.
TEST_F(ScanUiSessionTest, ScanInitWithoutTheDialogUsesTheCallersRequest) {
  ShowDialogWithAreas();
  request.Param.Resolution = 75;
  ASSERT_EQ(Init(0, 1), 1);
  EXPECT_EQ(int(driver.lastInitRequest.Param.Resolution), 75);
  EXPECT_EQ(int(driver.lastInitRequest.Param.Exposure[0]), 0) << "no default exposure without the dialog";
  EXPECT_FALSE(session->State().activeArea.has_value());
}

// A driver failure gives the lock back. A second successful init releases the first token before
// taking a new one, so locksHeld stays 1. A refused lock fails after releasing the token still
// held. scanInits 3 is one failure plus two successes, so the refused lock never reached
// SS_ScanInit.
TEST_F(ScanUiSessionTest, FailedInitReleasesTheLockAndASecondInitReleasesTheFirstToken) {
  driver.scanInitResult = 0;
  EXPECT_EQ(Init(0), 0);
  EXPECT_EQ(driver.locksHeld, 0);
  EXPECT_EQ(session->State().portToken, 0u);
  driver.scanInitResult = 1;
  ASSERT_EQ(Init(0), 1);
  ASSERT_EQ(Init(0), 1);
  EXPECT_EQ(driver.locksHeld, 1) << "the held token was given back before the second take";
  driver.lockFree = false;
  driver.scanInitResult = 1;
  EXPECT_EQ(Init(0), 0) << "without the lock";
  EXPECT_EQ(driver.locksHeld, 0);
  EXPECT_EQ(driver.scanInits, 3);
}

// Scan reads nothing before ScanInit holds a token. Once it does, a set stop flag ends the read
// with 0 and sets *stopped without asking the driver, and a clear flag lets the 10 lines through.
TEST_F(ScanUiSessionTest, ScanNeedsTheTokenAndStopsOnTheStopFlag) {
  int stopped = 0;
  EXPECT_EQ(session->Scan(buffer, 10, &stopped), 0);
  EXPECT_TRUE(driver.scanAsks.empty()) << "never reads without the lock";
  ASSERT_EQ(Init(0), 1);
  dialog.stop = true;
  EXPECT_EQ(session->Scan(buffer, 10, &stopped), 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_TRUE(driver.scanAsks.empty());
  dialog.stop = false;
  EXPECT_EQ(session->Scan(buffer, 10, &stopped), 10);
}

// With no dialog object, ScanInit still succeeds but Scan returns 0 and asks the driver for
// nothing.
TEST_F(ScanUiSessionTest, ScanWithoutDialogObjectReadsNothing) {
  session->SetDialog(nullptr);
  ASSERT_EQ(Init(0), 1);
  int stopped = 0;
  EXPECT_EQ(session->Scan(buffer, 10, &stopped), 0);
  EXPECT_TRUE(driver.scanAsks.empty());
}

// A request of 40000 lines reaches the driver as 32767, the int16_t maximum, and a request of 0
// lines is not passed on at all. Progress is taken from the height in the caller's header as it
// stands at each Scan.
TEST_F(ScanUiSessionTest, BandsAreClampedToSixteenBitsAndProgressSurvivesOddHeights) {
  ShowDialogWithAreas();
  ASSERT_EQ(Init(1), 1);
  int stopped = 0;
  driver.linesPerBlock = 0;
  session->Scan(buffer, 40000, &stopped);
  session->Scan(buffer, 0, &stopped);
  EXPECT_EQ(driver.scanAsks, (std::vector<int16_t>{32767})) << "a band of 0 lines asks nothing";
  driver.linesPerBlock = 50;
  // linesPerBlock 0 made the two reads above return nothing, so these three reads of 50 bring the
  // total to 50, 100 and 150 lines. A zero or negative height must still give a percent of at most
  // 100.
  for (int32_t height : {0, -200, 200}) {
    header.biHeight = height;
    dialog.percents.clear();
    session->Scan(buffer, 50, &stopped);
    ASSERT_EQ(dialog.percents.size(), 1u);
    EXPECT_LE(dialog.percents[0], 100u) << "height " << height;
  }
  // On the last pass the height is 200 and 150 lines have been read: 150 of 200 is 75 percent.
  EXPECT_EQ(dialog.percents[0], 75u) << "150 of 200 lines";
}

// Area 1 is shown in the progress image, and 50 of the 500 lines the fake reports as the image
// height give 10 percent. ScanEnd then ends the progress, finishes the dialog's scan and gives
// back the lock.
TEST_F(ScanUiSessionTest, ScanShowsProgressForTheActiveArea) {
  ShowDialogWithAreas();
  ASSERT_EQ(Init(1, 1), 1);
  int stopped = 0;
  EXPECT_EQ(session->Scan(buffer, 50, &stopped), 50);
  EXPECT_EQ(int(dialog.progressArea.Param.Resolution), 300);
  EXPECT_EQ(dialog.percents, (std::vector<unsigned>{10}));
  EXPECT_EQ(session->ScanEnd(), 1);
  EXPECT_EQ(dialog.steps, (std::vector<std::string>{"BeginProgress", "EndProgress", "FinishScan"}));
  EXPECT_EQ(driver.locksHeld, 0);
}

// With no token held, ScanEnd takes the lock for SS_ScanEnd and gives it back. When the lock
// cannot be had, it skips SS_ScanEnd and returns 0, but still leaves the session idle.
TEST_F(ScanUiSessionTest, ScanEndTakesTheLockItselfWhenItHoldsNone) {
  EXPECT_EQ(session->ScanEnd(), 1);
  EXPECT_EQ(driver.scanEnds, 1);
  EXPECT_EQ(driver.lockTakes, 1);
  EXPECT_EQ(driver.locksHeld, 0);
  driver.lockFree = false;
  EXPECT_EQ(session->ScanEnd(), 0) << "without the lock SS_ScanEnd is skipped";
  EXPECT_EQ(driver.scanEnds, 1);
  EXPECT_EQ(session->State().sessionIdle, 1);
}

// DestroyUI frees the dialog's areas. After ForgetDialogWindow, Scan still delivers 10 lines but
// shows no progress. The next session counts 0 areas, since AreaCount is 0 without a window, and
// ScanInit with area 1 scans the caller's request.
TEST_F(ScanUiSessionTest, AfterTheWindowIsDestroyedNothingPointsIntoItsAreas) {
  ShowDialogWithAreas();
  int16_t count = 0;
  ASSERT_EQ(session->StartScanSession(&count), 1);
  ASSERT_EQ(Init(1, 1), 1);
  dialog.DestroyUI();
  session->ForgetDialogWindow();
  int stopped = 0;
  EXPECT_EQ(session->Scan(buffer, 10, &stopped), 10);
  EXPECT_EQ(dialog.steps, std::vector<std::string>{}) << "no progress image for a freed area";
  session->ScanEnd();
  EXPECT_EQ(session->StartScanSession(&count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Init(1, 1), 1) << "no area any more: the caller's request is scanned";
}

// Stop shows the idle look while the data source still holds the scan, so
// Delete Area may free the area being scanned before the next UI_Scan.
TEST_F(ScanUiSessionTest, AnAreaDeletedWhileTheScanIsHeldIsNotReadByIt) {
  ShowDialogWithAreas();
  int16_t count = 0;
  ASSERT_EQ(session->StartScanSession(&count), 1);
  ASSERT_EQ(Init(1, 1), 1);
  dialog.stop = true;
  // Erasing the unique_ptr frees area 1 while the session still holds the scan it started on it.
  dialog.areas.erase(dialog.areas.begin() + 1);
  int stopped = 0;
  EXPECT_EQ(session->Scan(buffer, 10, &stopped), 0);
  EXPECT_EQ(stopped, 1);
  // The only area left has resolution 100, so 300 comes from the copy the session took at
  // ScanInit.
  EXPECT_EQ(int(dialog.progressArea.Param.Resolution), 300) << "the progress image of the area as it was scanned";
  session->ScanEnd();
  session->EndScanSession();
  // Once ScanEnd and EndScanSession have run, a new session starts and counts the one area left.
  EXPECT_EQ(session->StartScanSession(&count), 1);
  EXPECT_EQ(count, 1);
}

// The first Scan after an open whose set-up fails, or that finds no area:
// the data source ends the transfer and the session as usual, and the
// dialog leaves the scanning look that its Scan command put it in.
TEST_F(ScanUiSessionTest, AScanThatCouldNotStartReturnsTheDialogToIdle) {
  // There are three ways for the open to fail. ScanInit may be refused the port lock, or the
  // driver's SS_ScanInit may return 0. Or the dialog has no area, so StartScanSession reports a
  // count of 0 and ScanInit is never called.
  struct Case {
    const char* name;
    bool lockFree;
    int scanInitResult;
    bool areas;
  } cases[] = {
      {"port lock not had", false, 1, true},
      {"driver error", true, 0, true},
      {"no area", true, 1, false},
  };
  for (const Case& c : cases) {
    dialog.areas.clear();
    dialog.steps.clear();
    if (c.areas) ShowDialogWithAreas();
    dialog.window = true;
    driver.lockFree = c.lockFree;
    driver.scanInitResult = c.scanInitResult;
    ScanUiServices services;
    services.driver = &driver;
    services.dialog = &dialog;
    services.platform = &platform;
    // A fresh session per case, built without profiles or OEM gamma, so no session state carries
    // over from the previous case.
    session = std::make_unique<ScanUiSession>(services);
    int16_t count = 0;
    ASSERT_EQ(session->StartScanSession(&count), 1) << c.name;
    // ScanInit is attempted only when there are areas to scan, and then it must fail.
    if (count > 0) EXPECT_EQ(Init(1), 0) << c.name;
    int stopped = 0;
    EXPECT_EQ(session->Scan(buffer, 10, &stopped), 0) << c.name;
    // The data source's order: the session ends with the failed transfer,
    // the scan with the application's end of it.
    session->EndScanSession();
    session->ScanEnd();
    EXPECT_EQ(dialog.steps, (std::vector<std::string>{"ReturnToIdle", "EndProgress", "FinishScan"})) << c.name;
    // In the lock-refused case ScanEnd cannot take the lock either, yet no lock may be left held
    // and the session must end idle.
    EXPECT_EQ(driver.locksHeld, 0) << c.name;
    EXPECT_EQ(session->State().sessionIdle, 1) << c.name;
  }
}

// The minimum scan time, on a simulated clock that the wait's message loop
// moves on.
struct MinimumTimeCase {
  const char* name;
  uint32_t start;
  int lines;
  uint32_t scanMs;
  uint32_t expectWait;
};

// With kDelayAllLang set, ScanEnd holds a 500-line scan until 35 s after the start: 10 s of
// scanning leaves a 25 s wait, 40 s leaves none, and 50 lines never wait. The wrap case starts
// 0x1000 ms before the 32-bit tick count overflows, so the elapsed time has to come out right
// across the wrap.
TEST_F(ScanUiSessionTest, MinimumScanTime) {
  oem.WriteInt(zqoem_ini::kOemSetting, zqoem_ini::kDelayAllLang, 1);
  const MinimumTimeCase cases[] = {
      {"50 lines end at once", 1000, 50, 10000, 0},
      {"500 lines after 10 s wait 25 s", 1000, 500, 10000, 25000},
      {"across the tick counter's wrap", 0xFFFFF000u, 500, 10000, 25000},
      {"500 lines after 40 s do not wait", 5000, 500, 40000, 0},
  };
  for (const MinimumTimeCase& c : cases) {
    platform.now = c.start;
    platform.waited = 0;
    driver.linesPerBlock = 50;
    ASSERT_EQ(Init(0), 1) << c.name;
    int stopped = 0;
    // The clock does not move while reading; the whole scan time is added at once afterwards.
    for (int done = 0; done < c.lines; done += 50) session->Scan(buffer, 50, &stopped);
    platform.now += c.scanMs;
    const uint32_t before = platform.now;
    session->ScanEnd();
    // WaitForInput moves the clock at most 250 ms per call, so 25000 ms is 100 calls, and the
    // exact equality shows the wait stops at its deadline.
    EXPECT_EQ(platform.now - before, c.expectWait) << c.name;
    // ScanEnd leaves timing at 0 whether it waited or not.
    EXPECT_EQ(session->State().timing, 0) << c.name;
  }
}

// Minimum time is on when any one of three switches is set: the platform reports the German
// version, kIsGermany is non-zero (3), or kDelayAllLang is non-zero (-1 counts too). Each case
// writes all three, so earlier cases do not leak in.
TEST_F(ScanUiSessionTest, MinimumTimeSwitches) {
  struct Case {
    bool german;
    int isGermany, delayAllLang;
    int expect;
  } cases[] = {{false, 0, 0, 0}, {true, 0, 0, 1}, {false, 3, 0, 1}, {false, 0, -1, 1}};
  for (const Case& c : cases) {
    platform.german = c.german;
    ini.WriteInt(kMainControl, kIsGermany, c.isGermany);
    oem.WriteInt(zqoem_ini::kOemSetting, zqoem_ini::kDelayAllLang, c.delayAllLang);
    ASSERT_EQ(Init(0), 1);
    EXPECT_EQ(session->State().minimumTimeOn, c.expect);
  }
}

// A zero wait returns without pumping messages. A 1000 ms wait starting 256 ms before the tick
// counter wraps still lasts exactly 1000 ms: four 250 ms steps of the fake clock.
TEST_F(ScanUiSessionTest, WaitWithMessagesZeroReturnsAtOnce) {
  session->WaitWithMessages(0);
  EXPECT_EQ(platform.pumps, 0);
  platform.now = 0xFFFFFF00u;
  session->WaitWithMessages(1000);
  EXPECT_EQ(platform.now, 0xFFFFFF00u + 1000) << "a wrap of the counter does not end the wait early";
}

// Connect code 2 is not retried. There is one attempt, one error box with text 2202, and the lock
// is given back. The control-center action is set to -1, and the wait cursor is shown and hidden
// in pairs.
TEST_F(ScanUiSessionTest, ConnectFailureWithoutTheCarriageShowsOneBox) {
  driver.connectCodes = {2};
  EXPECT_EQ(session->GetConnectStatus(), 0);
  EXPECT_EQ(driver.connects, 1);
  EXPECT_EQ(platform.boxes, (std::vector<std::string>{"text 2202"}));
  EXPECT_EQ(driver.locksHeld, 0);
  EXPECT_EQ(ini.GetInt(kControlCenter, kUIAct, 5), -1) << "the control-center action is cancelled";
  EXPECT_EQ(platform.cursorDepth, 0);
}

// Code 8 is retried five times after the first attempt, with a box each time, all under a single
// lock take.
TEST_F(ScanUiSessionTest, LockedCarriageIsRetriedFiveTimes) {
  driver.connectCodes = std::vector<int16_t>(10, 8);
  EXPECT_EQ(session->GetConnectStatus(), 0);
  EXPECT_EQ(driver.connects, 6);
  EXPECT_EQ(platform.boxes, std::vector<std::string>(6, "text 2207"));
  EXPECT_EQ(driver.locksHeld, 0);
  EXPECT_EQ(driver.lockTakes, 1);
}

// Two failures with code 8 and then success give three attempts, two boxes and a return of 1.
// kUIAct keeps its absent-key default of 5 because nothing was written.
TEST_F(ScanUiSessionTest, RetryThatSucceedsConnects) {
  driver.connectResults = {0, 0, 1};
  driver.connectCodes = {8, 8};
  EXPECT_EQ(session->GetConnectStatus(), 1);
  EXPECT_EQ(driver.connects, 3);
  EXPECT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(driver.locksHeld, 0);
  EXPECT_EQ(ini.GetInt(kControlCenter, kUIAct, 5), 5) << "a connect leaves the action alone";
}

// A retry that fails with a code other than 8 ends the retries at once, so the third code is never
// used.
TEST_F(ScanUiSessionTest, ConnectFailureAfterALockedCarriageStops) {
  driver.connectCodes = {8, 1, 8};
  EXPECT_EQ(session->GetConnectStatus(), 0);
  EXPECT_EQ(driver.connects, 2);
  EXPECT_EQ(platform.boxes, (std::vector<std::string>{"text 2207", "text 2201"}));
}

// Without the port lock no connection is tried, and the control-center action is still cancelled.
TEST_F(ScanUiSessionTest, ConnectWithoutTheLock) {
  driver.lockFree = false;
  EXPECT_EQ(session->GetConnectStatus(), 0);
  EXPECT_EQ(driver.connects, 0);
  EXPECT_EQ(ini.GetInt(kControlCenter, kUIAct, 5), -1);
}

// GetDefScanStruct copies the driver's default request under the port lock, gives the lock back,
// and fails with 0 when the lock is refused.
TEST_F(ScanUiSessionTest, DefaultRequestCarriesTheEditionsGamma) {
  driver.defaultRequest.ToneD[0] = 50;
  driver.defaultRequest.ToneC[3] = 9;
  driver.defaultRequest.ToneE[0] = 8;
  ScanRequest out{};
  ASSERT_EQ(session->GetDefScanStruct(&out), 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&out);
  // The gamma 17 lands as four little-endian 16-bit values at bytes 99, 101, 103 and 105; ToneC[3]
  // and ToneE[0] show that the bytes around them survive.
  for (int i = 99; i < 107; i += 2) EXPECT_EQ(bytes[i] | bytes[i + 1] << 8, 17) << "byte " << i;
  EXPECT_EQ(int(out.ToneC[3]), 9);
  EXPECT_EQ(int(out.ToneE[0]), 8) << "bytes 97-98 and 107 on are left";
  EXPECT_EQ(driver.locksHeld, 0);
  driver.lockFree = false;
  EXPECT_EQ(session->GetDefScanStruct(&out), 0);
}

// A non-zero id shows that text as is, and id 0 goes by the driver's session error. Session errors
// 1, 2 and 3 show texts 2203, 2205 and 2206, and 4 shows nothing. Error -1 reads the device error,
// where 8 gives 2207, 5 gives 2204 and 9 nothing. Every call returns 1.
TEST_F(ScanUiSessionTest, ErrorMessages) {
  struct Case {
    int16_t id, sessionError, deviceError;
    const char* shown;
  } cases[] = {
      {2205, 0, 0, "text 2205"}, {0, -1, 8, "text 2207"}, {0, -1, 5, "text 2204"}, {0, -1, 9, nullptr},
      {0, 1, 0, "text 2203"},    {0, 2, 0, "text 2205"},  {0, 3, 0, "text 2206"},  {0, 4, 0, nullptr},
  };
  for (const Case& c : cases) {
    platform.dialogs.clear();
    driver.sessionError = c.sessionError;
    driver.errCode = c.deviceError;
    EXPECT_EQ(session->DisplayErrorMsg(c.id), 1);
    if (c.shown)
      EXPECT_EQ(platform.dialogs, std::vector<std::string>{c.shown}) << c.id << " " << c.sessionError;
    else
      EXPECT_TRUE(platform.dialogs.empty()) << c.sessionError << " " << c.deviceError;
    // SH_GetErrCode clears the fake's device error, so 0 afterwards proves it was read.
    if (c.sessionError == -1) {
      EXPECT_EQ(driver.errCode, 0) << "the device error is read and cleared";
    }
  }
}

// Without a window the dialog's quality 1 is ignored: the first ScanInit uses the profile's 3, and
// after SetQualityMode(5) the next uses 5. SetQualityMode writes the profile only once no dialog
// object is set.
TEST_F(ScanUiSessionTest, ScanQualityWithoutAWindowComesFromTheProfileUnlessSet) {
  ini.WriteInt(kMainControl, kScanQuality, 3);
  dialog.quality = 1;
  ASSERT_EQ(Init(0), 1);
  session->SetQualityMode(5);
  ASSERT_EQ(Init(0), 1);
  EXPECT_EQ(driver.qualities, (std::vector<int>{3, 5}));
  EXPECT_EQ(ini.GetInt(kMainControl, kScanQuality, 0), 3) << "written only when there is no dialog object";
  session->SetDialog(nullptr);
  session->SetQualityMode(4);
  EXPECT_EQ(ini.GetInt(kMainControl, kScanQuality, 0), 4);
}

// With uiShown 1, GetScanInfo fills the request from the dialog area while keeping the caller's
// DibOrder, and returns 0 for an index past the last area. With uiShown 0 it returns what
// SS_CalcScanInfo gives, 7 in the fake. None of these calls takes the port lock.
TEST_F(ScanUiSessionTest, ScanInfoFromAnArea) {
  ShowDialogWithAreas();
  request.DibOrder = 1;
  EXPECT_EQ(session->GetScanInfo(1, &request, &header, &lineBytes, 1), 1);
  EXPECT_EQ(int(request.Param.Resolution), 300);
  EXPECT_EQ(int(request.DibOrder), 1);
  EXPECT_EQ(session->GetScanInfo(1, &request, &header, &lineBytes, 2), 0) << "no area 2";
  EXPECT_EQ(session->GetScanInfo(0, &request, &header, &lineBytes, 0), 7) << "the driver's calculation";
  EXPECT_EQ(driver.lockTakes, 0);
}

// With the stop flag set, EndScanSession clears the flag; with it clear, it returns the dialog to
// idle.
TEST_F(ScanUiSessionTest, EndScanSessionClearsStopOrReturnsToIdle) {
  ShowDialogWithAreas();
  ASSERT_EQ(Init(1), 1);
  dialog.stop = true;
  EXPECT_EQ(session->EndScanSession(), 1);
  EXPECT_FALSE(dialog.stop);
  EXPECT_EQ(session->EndScanSession(), 1);
  EXPECT_EQ(dialog.steps.back(), "ReturnToIdle");
}

// A dialog object without a window counts no areas, so the session starts with count 0. The
// session scans the caller's request to the end: 500 lines, read at most 50 at a time. After a
// stop request Scan returns 0 with *stopped set, and EndScanSession then clears the stop.
TEST_F(ScanUiSessionTest, WindowlessDialogRunsTheRoadWithoutAWindow) {
  WindowlessScanDialog windowless;
  session->SetDialog(&windowless);
  int16_t count = -1;
  EXPECT_EQ(session->StartScanSession(&count), 1);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(Init(0), 1);
  int stopped = 0, total = 0;
  while (const int16_t n = session->Scan(buffer, 100, &stopped)) total += n;
  EXPECT_EQ(total, 500);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(session->ScanEnd(), 1);
  EXPECT_EQ(driver.locksHeld, 0);
  ASSERT_EQ(Init(0), 1);
  windowless.RequestStop();
  EXPECT_EQ(session->Scan(buffer, 100, &stopped), 0);
  EXPECT_EQ(stopped, 1);
  session->ScanEnd();
  session->EndScanSession();
  EXPECT_FALSE(windowless.StopRequested());
}

}  // namespace
