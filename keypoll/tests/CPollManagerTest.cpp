/*
 * Drives CPollManager on fakes: each test calls Init and EnablePoll, fires ticks by handing
 * OnTimer the latest timer id, and checks posted messages, timer sets and kills, scanner calls and
 * INI values. The fake line holds 6 fields of 80 samples at 200, matching six keys of the default
 * KeyWidth 80. messenger.duringWait runs inside a warm-up PumpWait, so tests can call into the
 * manager while it is at work.
 */
#include "CPollManager.h"

#include "COpticalKeyDetector.h"
#include "PollFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Messages = std::vector<Posted>;

Posted Down(int key) { return {PollMessage::KeyDown, key, 0}; }
Posted Up(int key) { return {PollMessage::KeyUp, key, 0}; }
Posted Status(int status, int lParam = 0) { return {PollMessage::Status, status, lParam}; }

class PollManager : public ::testing::Test {
 protected:
  PollManager() { scanner.line.assign(6 * 80, 200); }

  // nextId - 1 is the id the fake timer gave out last.
  void Tick() { manager.OnTimer(timer.nextId - 1); }
  // Polling on, then the first tick's calibrating start; the next tick takes the reference.
  void StartPolling() {
    manager.Init();
    manager.EnablePoll(1);
    Tick();
    messenger.posted.clear();
  }
  void Press(std::initializer_list<int> keys) {
    scanner.line.assign(6 * 80, 200);
    // 200 - 80 = 120 lies above the default sensitivity 20 and below kHotCeiling 150. Eighty such
    // samples exceed pixelGap 5, so each pressed field is hot.
    for (int k : keys) std::fill(scanner.line.begin() + k * 80, scanner.line.begin() + (k + 1) * 80, uint8_t(80));
  }

  FakeScanner scanner;
  FakeProfile profile;
  FakeMessenger messenger;
  FakeTimer timer;
  CPollManager manager{scanner, profile, messenger, timer};
};

TEST_F(PollManager, IntervalFromTheIniIsClamped) {
  // The stored value is clamped to 100..10000: -3 and 50 both read as 100, and an absent key as
  // 500.
  const std::pair<int, int> cases[] = {{50, 100}, {20000, 10000}, {100, 100}, {750, 750}, {-3, 100}};
  for (const auto& [stored, read] : cases) {
    profile.Set("Polling", "Interval", stored);
    manager.Init();
    EXPECT_EQ(manager.Interval(), read) << stored;
  }
  profile.values.clear();
  manager.Init();
  EXPECT_EQ(manager.Interval(), 500);
}

TEST_F(PollManager, SetIntervalResults) {
  manager.Init();
  EXPECT_EQ(manager.SetInterval(500), 500) << "the current value changes nothing";
  // Without a timer the new value is kept but the old one is returned; EnablePoll then starts the
  // timer at 300.
  EXPECT_EQ(manager.SetInterval(300), 500) << "no timer: the old interval";
  EXPECT_TRUE(timer.sets.empty());
  manager.EnablePoll(1);
  ASSERT_EQ(timer.sets, std::vector<int>{300});
  const uintptr_t first = timer.nextId - 1;
  EXPECT_EQ(manager.SetInterval(300), 300);
  // With a timer running, a new value kills it and returns the id of the timer set in its place.
  EXPECT_EQ(manager.SetInterval(900), int(first + 1)) << "the new timer's id";
  EXPECT_EQ(timer.kills, std::vector<uintptr_t>{first});
  EXPECT_EQ(timer.sets, (std::vector<int>{300, 900}));
  EXPECT_EQ(manager.SetPollInterval(20), 20) << "neither clamped nor restarted";
  EXPECT_EQ(manager.Interval(), 20);
  EXPECT_EQ(timer.sets.size(), 2u);
}

TEST_F(PollManager, WithoutADetectorGettersGiveTheirDefaultsAndSettersFail) {
  EXPECT_EQ(manager.GetSetting(&KeyDetectorSettings::Sensitivity, 0), 0);
  EXPECT_EQ(manager.GetSetting(&KeyDetectorSettings::PollScanMode, 1), 1);
  EXPECT_EQ(manager.SetSetting(&KeyDetectorSettings::Sensitivity, 30), 0);
  manager.EnablePoll(1);
  ASSERT_NE(manager.Detector(), nullptr);
  EXPECT_EQ(manager.GetSetting(&KeyDetectorSettings::Sensitivity, 0), 20);
  // 1 lies under the INI clamp of 2, yet it is stored as given: clamping applies only when
  // reading.
  EXPECT_EQ(manager.SetSetting(&KeyDetectorSettings::Sensitivity, 1), 1);
  EXPECT_EQ(manager.GetSetting(&KeyDetectorSettings::Sensitivity, 0), 1) << "a plain replacement";
}

TEST_F(PollManager, EnableConnectsAndStartsWithoutCalibrationDisableAnswers2) {
  manager.Init();
  // The optical detector is made and started at once, set to take a reference line but not
  // calibrated. EnablePoll returns -1 before any tick.
  EXPECT_EQ(manager.EnablePoll(1), -1) << "no tick yet";
  EXPECT_EQ(manager.IsPollEnable(), 1);
  EXPECT_EQ(manager.DetectorType(), 1);
  EXPECT_EQ(manager.Detector()->takeReference, 1);
  EXPECT_EQ(scanner.keyPixels, 80);
  EXPECT_EQ(scanner.calibrations, 0);
  EXPECT_EQ(scanner.locksHeld, 0);
  EXPECT_EQ(manager.CurrentConnection().mode, 4);
  EXPECT_EQ(manager.CurrentConnection().base, 0x378);
  EXPECT_EQ(timer.sets, std::vector<int>{500});
  manager.EnablePoll(1);
  EXPECT_EQ(timer.sets.size(), 1u) << "the timer runs already";
  EXPECT_EQ(manager.EnablePoll(0), 2);
  EXPECT_EQ(manager.IsPollEnable(), 0);
  EXPECT_EQ(timer.kills.size(), 1u);
}

TEST_F(PollManager, TicksPostKeyDownKeyUpThenStatus) {
  manager.Init();
  manager.EnablePoll(1);
  Tick();
  EXPECT_EQ(messenger.Take(), (Messages{Status(7, 1), Status(7, 0), Status(3)})) << "the first ready tick calibrates";
  EXPECT_EQ(scanner.calibrations, 1);
  Tick();
  // Idle ticks report key 6, with no field hot; a pressed field reports its index.
  EXPECT_EQ(messenger.Take(), (Messages{Down(6), Up(6), Status(3)})) << "the reference line";
  Press({3});
  Tick();
  EXPECT_EQ(messenger.Take(), (Messages{Down(3), Up(3), Status(3)}));
  Press({});
  Tick();
  EXPECT_EQ(messenger.Take(), (Messages{Down(6), Up(6), Status(3)}));
  EXPECT_EQ(scanner.locksHeld, 0);
  manager.OnTimer(timer.nextId + 5);
  EXPECT_TRUE(messenger.posted.empty()) << "another timer's tick";
}

TEST_F(PollManager, ABusyPortLockGivesOnlyStatus0AndLeavesTheScannerAlone) {
  StartPolling();
  scanner.lockFree = false;
  const int touches = scanner.touches;
  Tick();
  Tick();
  EXPECT_EQ(messenger.Take(), (Messages{Status(0), Status(0)}));
  // While the port lock is taken elsewhere, each tick posts status 0 and never touches the
  // scanner.
  EXPECT_EQ(scanner.touches, touches);
  EXPECT_EQ(manager.IsScannerOn(), 1) << "the lock cannot be had";
}

TEST_F(PollManager, LostAndMovedCarriageAndAFailedPoll) {
  StartPolling();
  // hotVk -1 moves the carriage home once. hotVk 0 makes the next tick reconnect through the
  // stored EPP 0x378 connection alone, calibrate again and retake the reference.
  scanner.hotVk = -1;
  Tick();
  EXPECT_EQ(scanner.vkMoves, 1);
  EXPECT_EQ(messenger.Take(), Messages{Status(0)});

  scanner.hotVk = 0;
  scanner.accepts = [](int mode, int base) { return mode == 4 && base == 0x378; };
  Tick();
  EXPECT_EQ(scanner.attempts, (std::vector<FakeScanner::Attempt>{{4, 0x378}}));
  EXPECT_EQ(scanner.calibrations, 2) << "a reconnection calibrates again";
  EXPECT_EQ(manager.Detector()->takeReference, 1);
  EXPECT_EQ(messenger.Take(), (Messages{Status(7, 0), Status(0)})) << "warm already";

  scanner.hotVk = 1;
  // A failed wave test yields status 0 without key messages.
  scanner.waveResult = 0;
  Tick();
  EXPECT_EQ(messenger.Take(), Messages{Status(0)});
}

TEST_F(PollManager, WithoutScannerEveryTickSearchesOnce) {
  scanner.autoConnects = false;
  manager.Init();
  manager.EnablePoll(1);
  EXPECT_EQ(manager.Detector(), nullptr);
  for (int i = 0; i < 6; ++i) Tick();
  // Each tick makes one attempt. Six failures run the full cycle, so the seventh attempt is EPP
  // 0x278 again, which now connects.
  EXPECT_EQ(scanner.attempts.size(), 6u);
  EXPECT_EQ(messenger.Take(), Messages(6, Status(0)));

  scanner.accepts = [](int mode, int base) { return mode == 4 && base == 0x278; };
  Tick();
  ASSERT_NE(manager.Detector(), nullptr);
  EXPECT_EQ(scanner.calibrations, 1);
  EXPECT_EQ(manager.CurrentConnection().base, 0x278);
}

TEST_F(PollManager, AChangedKeyDesignReplacesTheDetectorAndItsSettingsAreSaved) {
  StartPolling();
  scanner.hotVk = 0;
  scanner.tqm = 1;
  scanner.accepts = [](int, int) { return true; };
  // With the fake's tqm set to 1, the reconnect tick picks the button design. The optical detector
  // saves its settings and is replaced, and that tick posts status 0.
  Tick();
  EXPECT_EQ(manager.DetectorType(), 2);
  EXPECT_EQ(profile.ReadInt("KeyProp", "KeyType", 0), 1) << "the optical detector saved its settings";
  scanner.latches = {0x10};
  Tick();
  EXPECT_EQ(messenger.Take(), (Messages{Status(0), Down(4), Up(4), Status(3)}));
}

TEST_F(PollManager, AfterTwentyIdleTicksANewReferenceLine) {
  StartPolling();
  const auto* detector = static_cast<const COpticalKeyDetector*>(manager.Detector());
  scanner.line.assign(6 * 80, 200);
  Tick();  // reference
  // 195 is 5 below the reference, under sensitivity 20, so these ticks find no key; only the 20th
  // of them replaces the reference.
  scanner.line.assign(6 * 80, 195);
  for (int i = 0; i < 18; ++i) Tick();
  EXPECT_EQ(detector->ReferenceLine()[0], 200);
  Tick();
  EXPECT_EQ(detector->ReferenceLine()[0], 200) << "20 idle ticks counted";
  Tick();
  EXPECT_EQ(detector->ReferenceLine()[0], 195);
}

// Warm-up waits dispatch the caller's messages: whatever they call into the
// manager meanwhile must not start, end or replace what is running; an end
// and new settings take effect when the wait is over.
TEST_F(PollManager, NothingReentersDuringTheWarmUpWait) {
  manager.Init();
  manager.EnablePoll(1);
  int inner = -1;
  // Runs inside the first tick's warm-up wait. The nested tick posts nothing, the second
  // EnablePoll neither calibrates nor restarts, and the KeyWidth change is queued until the start
  // ends.
  messenger.duringWait = [&] {
    Tick();
    manager.EnablePoll(1);
    EXPECT_EQ(manager.IsScannerOn(), 1);
    inner = manager.SetSetting(&KeyDetectorSettings::KeyWidth, 30);
    EXPECT_EQ(manager.GetSetting(&KeyDetectorSettings::KeyWidth, 0), 80) << "not in the middle of the start";
  };
  Tick();
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(scanner.calibrations, 1);
  EXPECT_EQ(manager.GetSetting(&KeyDetectorSettings::KeyWidth, 0), 30);
  EXPECT_EQ(messenger.Take(), (Messages{Status(7, 1), Status(7, 0), Status(3)}));
  EXPECT_EQ(scanner.locksHeld, 0);
}

TEST_F(PollManager, PollEndDuringTheWarmUpWaitStopsTheTimerAndEndsAfterIt) {
  manager.Init();
  manager.EnablePoll(1);
  manager.SetPollInterval(700);
  int ended = -1;
  // Inside the wait the timer is killed at once, but the detector is ended only after its start
  // completes.
  messenger.duringWait = [&] {
    ended = manager.PollEnd();
    EXPECT_EQ(scanner.endWaveTests, 0) << "the detector is still starting";
    EXPECT_EQ(timer.kills, std::vector<uintptr_t>{timer.nextId - 1});
  };
  Tick();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(scanner.endWaveTests, 1);
  // PollEnd keeps the unclamped 700 set by SetPollInterval.
  EXPECT_EQ(profile.ReadInt("Polling", "Interval", 0), 700);
  EXPECT_EQ(manager.IsPollEnable(), 0);
  const size_t posted = messenger.posted.size();
  Tick();
  EXPECT_EQ(messenger.posted.size(), posted) << "no tick after the end";
}

// Calls made during the wait take effect in the order they were made, as
// they would one after the other outside it.
TEST_F(PollManager, CallsDuringTheWarmUpWaitTakeEffectInTheirOrder) {
  struct Case {
    const char* calls;
    std::function<void(CPollManager&)> make;
    bool timerRunning, wavePrepared;
    int enabled;
  };
  // end, enable: the end runs after the start, then the enable starts polling again. So the timer
  // runs and the next tick takes the reference line.
  const Case cases[] = {
      {"end, enable", [](CPollManager& m) { m.PollEnd(), m.EnablePoll(1); }, true, true, 1},
      {"end, enable, disable", [](CPollManager& m) { m.PollEnd(), m.EnablePoll(1), m.EnablePoll(0); }, false, true,
       0},
      {"end, enable, end", [](CPollManager& m) { m.PollEnd(), m.EnablePoll(1), m.PollEnd(); }, false, false, 0},
      {"disable, end", [](CPollManager& m) { m.EnablePoll(0), m.PollEnd(); }, false, false, 0},
  };
  for (const Case& c : cases) {
    FakeScanner scanner;
    scanner.line.assign(6 * 80, 200);
    FakeTimer timer;
    FakeMessenger messenger;
    // profile is the fixture's and is shared by all cases, so one case's INI writes are read by
    // the next case's Init.
    CPollManager manager{scanner, profile, messenger, timer};
    manager.Init();
    manager.EnablePoll(1);
    bool made = false;
    messenger.duringWait = [&] {
      // std::exchange makes the calls in the first wait only, even if a restart waits again.
      if (!std::exchange(made, true)) c.make(manager);
    };
    manager.OnTimer(timer.nextId - 1);
    // More sets than kills means a timer is still running.
    EXPECT_EQ(timer.sets.size() > timer.kills.size(), c.timerRunning) << c.calls;
    EXPECT_EQ(scanner.waveTestPrepared, c.wavePrepared) << c.calls;
    EXPECT_EQ(manager.IsPollEnable(), c.enabled) << c.calls;
    EXPECT_EQ(scanner.locksHeld, 0) << c.calls;
    if (!c.timerRunning) continue;
    messenger.posted.clear();
    manager.OnTimer(timer.nextId - 1);
    EXPECT_EQ(messenger.Take(), (Messages{Down(6), Up(6), Status(3)})) << c.calls << ": the next tick polls";
  }
}

TEST_F(PollManager, PollEndEndsTheDetectorAndWritesTheInterval) {
  StartPolling();
  manager.SetPollInterval(1500);
  EXPECT_EQ(manager.PollEnd(), 1);
  EXPECT_EQ(scanner.endWaveTests, 1);
  EXPECT_EQ(profile.ReadInt("Polling", "Interval", 0), 1500);
  EXPECT_EQ(timer.kills, std::vector<uintptr_t>{timer.nextId - 1}) << "the timer stopped";
}

// The library deletes its manager when it unloads: no tick may come after.
TEST_F(PollManager, DestructionStopsARunningTimer) {
  // A timer of its own, so the kills checked are this manager's only; the fixture's manager uses
  // the fixture timer.
  FakeTimer own;
  {
    CPollManager polling(scanner, profile, messenger, own);
    polling.EnablePoll(1);
    ASSERT_EQ(own.sets.size(), 1u);
  }
  EXPECT_EQ(own.kills, std::vector<uintptr_t>{own.nextId - 1});
}

class PollManagerDebugWindow : public PollManager {
 protected:
  CPollManager::DebugWindowFactory Factory() {
    // Counts the windows made and keeps a raw pointer to the last one. The manager owns the
    // window, so last is read only while the manager holds it.
    return [this] {
      ++made;
      auto sink = std::make_unique<FakeDebugSink>();
      last = sink.get();
      return std::unique_ptr<PollDebugSink>(std::move(sink));
    };
  }
  int made = 0;
  FakeDebugSink* last = nullptr;
};

TEST_F(PollManagerDebugWindow, OpensAtTheFirstInitWithDebugAndClosesAtPollEnd) {
  CPollManager quiet(scanner, profile, messenger, timer, Factory());
  quiet.Init();
  EXPECT_EQ(made, 0) << "Debug 0";

  profile.Set("Polling", "Debug", 1);
  CPollManager debugged(scanner, profile, messenger, timer, Factory());
  EXPECT_EQ(made, 0) << "not at construction";
  // A second Init with a window open makes none. After PollEnd closes it, the next Init opens
  // another.
  debugged.Init();
  debugged.Init();
  EXPECT_EQ(made, 1);
  debugged.EnablePoll(1);
  ASSERT_EQ(debugged.DebugWindow(), last);
  EXPECT_EQ(last->panes[1], "OPTKEY");
  // The panes show the base in hex and CommModeName of mode 4.
  EXPECT_EQ(last->panes[2], "0x378");
  EXPECT_EQ(last->panes[3], "EPP");
  debugged.PollEnd();
  EXPECT_EQ(debugged.DebugWindow(), nullptr);
  debugged.Init();
  EXPECT_EQ(made, 2);
}

}  // namespace
