// Fakes of what the key poller runs on: the driver's scanner interface, the
// INI file, the caller's messages, the timer and the debug window.
#pragma once

#include "PollDebugSink.h"
#include "PollMessenger.h"
#include "PollProfile.h"
#include "PollScanner.h"
#include "PollTexts.h"
#include "PollTimer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeScanner : public PollScanner {
 public:
  // One logged ConnectScanner2 call, compared by mode and base.
  struct Attempt {
    int mode, base;
    bool operator==(const Attempt& o) const { return mode == o.mode && base == o.base; }
  };

  // TryPortLock counts a held lock only when lockFree; ReleasePortLock always decrements, so
  // locksHeld returns to 0 when each successful lock is released once.
  bool lockFree = true;
  int locksHeld = 0;
  bool autoConnects = true;
  int16_t autoMode = 4;
  uint16_t autoBase = 0x378;
  // The default rejects every explicit connect, so a search never succeeds unless a test sets
  // this.
  std::function<bool(int mode, int base)> accepts = [](int, int) { return false; };
  std::vector<Attempt> attempts;
  int tqm = 0;
  std::deque<int16_t> latches;  // IsButtonPushed(1) answers; 0 when empty
  int latchClears = 0;
  int16_t hotVk = 1;
  int keyPixels = 0;            // of the last PreWaveTest
  std::vector<uint8_t> line;    // what the next key wave tests read
  int16_t waveResult = 1;
  // Counters the tests read to see which driver calls happened and how often.
  int waveTests = 0, calibrations = 0, lerRuns = 0, vkMoves = 0, endWaveTests = 0, touches = 0;
  bool waveTestPrepared = false;  // a PreWaveTest not yet followed by EndWaveTest

  bool TryPortLock() override {
    if (lockFree) ++locksHeld;
    return lockFree;
  }
  void ReleasePortLock() override { --locksHeld; }
  int ConnectScannerAuto() override { return Touch(autoConnects); }
  int ConnectScanner2(int mode, int base, int) override {
    attempts.push_back({mode, base});
    return Touch(accepts(mode, base));
  }
  int16_t GetConnectionMode() override { return autoMode; }
  uint16_t GetConnectionBase() override { return autoBase; }
  int IsTQM5302() override { return Touch(tqm); }
  int IsScannerHot() override { return Touch(1); }
  int IsScannerOn() override { return Touch(1); }
  // A zero read argument clears the latch, counted and answered with 1; otherwise the queued
  // answers come out in order, and 0 once the queue is empty.
  int16_t IsButtonPushed(int read) override {
    Touch(0);
    if (!read) {
      ++latchClears;
      return 1;
    }
    if (latches.empty()) return 0;
    const int16_t v = latches.front();
    latches.pop_front();
    return v;
  }
  int GetDefaultScanParam(ScanParamBlock* block) override {
    *block = ScanParamBlock{};
    block->ImgChannel = 2;
    block->MotorSwitch = 1;
    return Touch(1);
  }
  int PreWaveTest(int pixels, const ScanParamBlock*) override {
    keyPixels = pixels;
    waveTestPrepared = true;
    return Touch(1);
  }
  // Writes the six fields of the last PreWaveTest, as the driver does.
  int16_t KeyWaveTest(uint8_t* out, const ScanParamBlock*, int) override {
    ++waveTests;
    Touch(0);
    if (!waveResult) return 0;
    for (int i = 0; i < 6 * keyPixels; ++i) out[i] = i < int(line.size()) ? line[size_t(i)] : 0;
    return int16_t(6 * keyPixels);
  }
  int EndWaveTest() override {
    waveTestPrepared = false;
    // Returns the new count, so the first call answers 1.
    return Touch(++endWaveTests);
  }
  int16_t IsScannerHotVKHome() override { return int16_t(Touch(hotVk)); }
  int MotorMoveVKHome(int, int) override { return Touch(++vkMoves); }
  int MotorAutoLER() override { return Touch(++lerRuns); }
  std::string GetInitKey() override { return "ZQScan6000"; }
  int Calibrate(int16_t) override { return Touch(++calibrations); }

 private:
  // Counts each driver call routed through it; TryPortLock, ReleasePortLock, the connection mode
  // and base getters and GetInitKey bypass it.
  int Touch(int result) {
    ++touches;
    return result;
  }
};

class FakeProfile : public PollProfile {
 public:
  // Keyed by (section, key); a missing pair reads as the caller's default.
  std::map<std::pair<std::string, std::string>, int> values;

  int ReadInt(const std::string& section, const std::string& key, int def) override {
    const auto found = values.find({section, key});
    return found == values.end() ? def : found->second;
  }
  void WriteInt(const std::string& section, const std::string& key, int value) override {
    values[{section, key}] = value;
  }
  // Texts are the names PollTextName gives, so tests compare against those.
  std::string Text(int id) override { return PollTextName(id); }

  // Set and Has work on the same map outside the PollProfile interface, for arranging and checking
  // a test.
  void Set(const std::string& section, const std::string& key, int value) { values[{section, key}] = value; }
  bool Has(const std::string& section, const std::string& key) const { return values.count({section, key}) > 0; }
};

struct Posted {
  PollMessage message;
  int wParam, lParam;
  bool operator==(const Posted& o) const { return message == o.message && wParam == o.wParam && lParam == o.lParam; }
};

class FakeMessenger : public PollMessenger {
 public:
  std::vector<Posted> posted;
  std::vector<int> waits;
  // Run inside each PumpWait, after the wait is logged, to act as the messages handled during the
  // wait.
  std::function<void()> duringWait;  // what the pumped messages do

  void Post(PollMessage message, int wParam, int lParam) override { posted.push_back({message, wParam, lParam}); }
  void PumpWait(int seconds) override {
    waits.push_back(seconds);
    if (duringWait) duringWait();
  }
  // Returns what was posted so far and leaves the list empty.
  std::vector<Posted> Take() { return std::exchange(posted, {}); }
};

class FakeTimer : public PollTimer {
 public:
  std::vector<int> sets;
  std::vector<uintptr_t> kills;
  bool killWorks = true;
  // Ids start at 7 and rise by one per Set, so each timer gets its own id.
  uintptr_t nextId = 7;

  uintptr_t Set(int ms) override {
    sets.push_back(ms);
    return nextId++;
  }
  bool Kill(uintptr_t id) override {
    kills.push_back(id);
    // Each Kill is logged, whether or not killWorks lets it succeed.
    return killWorks;
  }
};

class FakeDebugSink : public PollDebugSink {
 public:
  std::map<int, std::string> panes;
  // -1 means the sink was never given that value.
  int lineSamples = -1, keysGot = -1, keyPosted = -1;

  // Keeps only the latest text per pane.
  void Pane(int pane, const std::string& text) override { panes[pane] = text; }
  void ShowLineStats(const uint8_t*, const uint8_t*, int n, int) override { lineSamples = n; }
  void ShowKeysGot(int count) override { keysGot = count; }
  void ShowKeyPosted(int key) override { keyPosted = key; }
};
