// The polling service: finds the scanner, keeps the key detector that suits
// it and polls it on the calling thread's timer, reporting every tick to the
// caller with the key and status messages.
#pragma once

#include "CKeyDetector.h"
#include "ConnectionSearch.h"
#include "DetectorContext.h"
#include "PollDebugSink.h"
#include "PollTimer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class CPollManager {
 public:
  using DebugWindowFactory = std::function<std::unique_ptr<PollDebugSink>()>;
  using SettingField = int16_t KeyDetectorSettings::*;

  static constexpr int kMinInterval = 100;
  static constexpr int kMaxInterval = 10000;
  static constexpr int kDefaultInterval = 500;
  static constexpr int kIdleTicksBeforeNewReference = 20;

  CPollManager(PollScanner& scanner, PollProfile& profile, PollMessenger& messenger, PollTimer& timer,
               DebugWindowFactory debugWindow = {});
  ~CPollManager();
  CPollManager(const CPollManager&) = delete;
  CPollManager& operator=(const CPollManager&) = delete;

  // After the caller's messages are registered (or not): reads the interval
  // and opens the debug window when the INI asks for it and none is open.
  int Init();
  // Calls made in the middle of the manager's work (a pumping wait) take
  // effect in the order they were made: what cannot happen during the work,
  // and every call after it, follows the work.
  int EnablePoll(int enable);
  // Stops the timer, ends the detector and keeps the interval in the INI.
  int PollEnd();
  int IsPollEnable() const { return pollEnabled_; }
  void OnTimer(uintptr_t id);

  int SetInterval(int ms);
  int SetPollInterval(int ms);
  int Interval() const { return interval_; }

  int IsScannerHot();
  int IsScannerOn();
  // With a detector: that setting replaced by value (after the manager's work
  // when it is at work), 1; without one 0.
  int SetSetting(SettingField field, int value);
  // The detector's setting, or the given value without a detector.
  int GetSetting(SettingField field, int withoutDetector) const;

  int16_t Status() const { return status_; }
  int16_t DetectorType() const { return detectorType_; }
  CKeyDetector* Detector() const { return detector_.get(); }
  const Connection& CurrentConnection() const { return connection_; }
  PollDebugSink* DebugWindow() const { return debugWindow_.get(); }

 private:
  class Busy;

  void PreparePolling();
  void Tick();
  int PollOnce();
  void PollDetector(int& result);
  void ReconnectAndStart(bool startAlways);
  bool ConnectAuto();
  bool SearchConnection();
  void ShowConnection(bool connected);
  int16_t GetKeyType();
  void CreateDetector(int16_t type);
  void StartPollTimer();
  void StopPollTimer();
  void Post(PollMessage message, int wParam) { context_.messenger.Post(message, wParam, 0); }
  void EndPolling();
  int ApplyEnable(int enable);
  void ChangeSetting(SettingField field, int value);
  // False when no call waits: the caller takes effect now.
  bool QueueBehindWaiting(std::function<void()> call);
  // Now, or after the work when the manager is at work or calls wait.
  void AfterWork(std::function<void()> call);
  void TakeDeferredCalls();

  DetectorContext context_;
  PollTimer& timer_;
  DebugWindowFactory makeDebugWindow_;
  std::unique_ptr<PollDebugSink> debugWindow_;

  int16_t detectorType_ = kKeyNone;
  Connection connection_;
  ConnectionSearch search_;
  int16_t lastKey_ = kNoKey;
  int connected_ = 0;
  std::unique_ptr<CKeyDetector> detector_;
  int16_t status_ = -1;
  int started_ = 0;

  int pollEnabled_ = 0;
  int interval_ = kDefaultInterval;
  uintptr_t timerId_ = 0;
  bool timerRunning_ = false;
  // Set while the manager works: detectors pump messages while they wait, so
  // a tick or a call from the caller's window may arrive in the middle.
  bool busy_ = false;
  std::deque<std::function<void()>> deferred_;
  bool takingDeferred_ = false;
  int16_t idleTicks_ = 0;
};
