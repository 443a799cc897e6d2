/*
 * Runs key polling from a thread timer. Init reads the interval and may open the debug window, and
 * EnablePoll starts the timer and tries to connect and start a detector. Each tick runs under the
 * port lock, polls the detector and posts key down, key up and status. The busy_ flag marks work
 * that can pump messages, such as the warm-up wait. Caller requests arriving meanwhile are queued
 * in deferred_ and run oldest first when that work ends.
 */
#include "CPollManager.h"

#include "CButtonKeyDetector.h"
#include "COpticalKeyDetector.h"
#include "PollTexts.h"

#include <algorithm>
#include <cstdio>
#include <utility>

class CPollManager::Busy {
 public:
  // The constructor sets busy_. The destructor clears it and runs the queued calls, so requests
  // made during the work run right after it, on every exit path.
  explicit Busy(CPollManager& manager) : manager_(manager) { manager_.busy_ = true; }
  ~Busy() {
    manager_.busy_ = false;
    manager_.TakeDeferredCalls();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  CPollManager& manager_;
};

CPollManager::CPollManager(PollScanner& scanner, PollProfile& profile, PollMessenger& messenger, PollTimer& timer,
                           DebugWindowFactory debugWindow)
    : context_{scanner, profile, messenger}, timer_(timer), makeDebugWindow_(std::move(debugWindow)) {}

CPollManager::~CPollManager() {
  StopPollTimer();
  // Destroying the detector saves its settings through Retire before the debug pointer is cleared.
  detector_.reset();
  context_.debug = nullptr;
}

int CPollManager::Init() {
  PollProfile& profile = context_.profile;
  const std::string polling = profile.Text(IDS_POLLING);
  interval_ = std::clamp(profile.ReadInt(polling, profile.Text(IDS_INTERVAL), kDefaultInterval), kMinInterval,
                         kMaxInterval);
  // The debug window is made at most once, only with a factory and a nonzero debug key. A null
  // result from the factory leaves context_.debug null.
  if (!debugWindow_ && makeDebugWindow_ && profile.ReadInt(polling, profile.Text(IDS_DEBUG), 0) != 0) {
    debugWindow_ = makeDebugWindow_();
    context_.debug = debugWindow_.get();
  }
  return 1;
}

int CPollManager::EnablePoll(int enable) {
  // The request is recorded at once, even when applying it waits in the queue.
  pollEnabled_ = enable;
  // Behind waiting calls, this one queues to keep order and answers in advance: status_ when
  // enabling, disabled otherwise.
  if (QueueBehindWaiting([this, enable] { ApplyEnable(enable); })) return enable ? status_ : kStatusDisabled;
  return ApplyEnable(enable);
}

int CPollManager::ApplyEnable(int enable) {
  if (!enable) {
    StopPollTimer();
    return kStatusDisabled;
  }
  // The timer first: a call made while the connection waits then stops it.
  StartPollTimer();
  // A call from inside a pumping wait leaves the connection to the tick at work.
  if (!busy_) {
    // Calls made while the connection is set up are deferred until it finishes.
    Busy busy(*this);
    PreparePolling();
  }
  return status_;
}

int CPollManager::PollEnd() {
  pollEnabled_ = 0;
  const auto end = [this] {
    StopPollTimer();
    EndPolling();
  };
  // With calls already waiting, both stopping and ending join the queue.
  if (QueueBehindWaiting(end)) return 1;
  // Otherwise the timer stops at once so that no further tick runs, and ending waits for any work
  // in progress.
  StopPollTimer();
  AfterWork([this] { EndPolling(); });
  return 1;
}

void CPollManager::EndPolling() {
  if (detector_) detector_->End();
  PollProfile& profile = context_.profile;
  profile.WriteInt(profile.Text(IDS_POLLING), profile.Text(IDS_INTERVAL), interval_);
  context_.debug = nullptr;
  // Dropping the window here lets a later Init make a new one.
  debugWindow_.reset();
}

bool CPollManager::QueueBehindWaiting(std::function<void()> call) {
  // Queues only when calls are already waiting, so a new call cannot overtake them. Being busy
  // alone is not enough.
  if (deferred_.empty()) return false;
  deferred_.push_back(std::move(call));
  return true;
}

void CPollManager::AfterWork(std::function<void()> call) {
  // The call is deferred while work runs or calls wait, and runs at once otherwise.
  if (busy_ || !deferred_.empty()) {
    deferred_.push_back(std::move(call));
  } else {
    call();
  }
}

// What the caller asked for while the manager worked, oldest first; a call
// that works itself leaves what follows it to this loop.
void CPollManager::TakeDeferredCalls() {
  // A deferred call that does work ends its Busy and comes back here. Returning leaves the rest to
  // the outer loop.
  if (takingDeferred_) return;
  takingDeferred_ = true;
  while (!deferred_.empty()) {
    // The call is moved out and popped before it runs, so calls it queues are taken by this same
    // loop.
    const std::function<void()> call = std::move(deferred_.front());
    deferred_.pop_front();
    call();
  }
  takingDeferred_ = false;
}

void CPollManager::PreparePolling() {
  if (!context_.scanner.TryPortLock()) {
    status_ = kStatusNoScanner;
    return;
  }
  // A detector of the same type is kept. takeReference makes its first poll take the reference,
  // and Start(0) skips calibration.
  if (ConnectAuto()) {
    CreateDetector(GetKeyType());
    if (detector_) {
      detector_->takeReference = 1;
      detector_->Start(0);
    }
  }
  // The lock is released whether or not the connection succeeded.
  context_.scanner.ReleasePortLock();
}

void CPollManager::OnTimer(uintptr_t id) {
  // Ignores stale timer ids, ticks after a stop and ticks during work, including a pumping wait,
  // so ticks never nest.
  if (id != timerId_ || !timerRunning_ || busy_) return;
  Busy busy(*this);
  Tick();
}

void CPollManager::Tick() {
  if (!context_.scanner.TryPortLock()) {
    status_ = kStatusNoScanner;
    Post(PollMessage::Status, status_);
    return;
  }
  if (PollOnce()) {
    // Every successful poll posts both down and up with the same key, which is kNoKey (6) when no
    // key was found.
    Post(PollMessage::KeyDown, lastKey_);
    Post(PollMessage::KeyUp, lastKey_);
    // idleTicks_ counts successful polls up to the limit. After that, the next poll with no key
    // renews the reference and starts the count again.
    if (idleTicks_ < kIdleTicksBeforeNewReference) {
      ++idleTicks_;
    } else if (lastKey_ == kNoKey) {
      detector_->ResetLines(1, 0);
      idleTicks_ = 0;
    }
  }
  // Status is posted on every tick that got the lock, with or without a key.
  Post(PollMessage::Status, status_);
  context_.scanner.ReleasePortLock();
}

int CPollManager::PollOnce() {
  int result = 0;
  if (detector_) {
    PollDetector(result);
  } else {
    // With no detector, a connection is searched for. Only the first start calibrates.
    ReconnectAndStart(false);
  }
  return result;
}

void CPollManager::PollDetector(int& result) {
  const int ready = detector_->CheckReady();
  // -1 means hot but not home: the key is moved home and the tick reports no scanner.
  if (ready == -1) {
    detector_->MoveToPosition(0, 0);
    status_ = kStatusNoScanner;
  } else if (ready == 1) {
    status_ = kStatusPolling;
    // The first ready tick calibrates through Start(1) and polls nothing.
    if (!started_) {
      started_ = 1;
      detector_->Start(1);
    } else {
      result = detector_->Poll(&lastKey_);
      // A failed poll leaves result at 0, so no key messages are posted.
      if (!result) status_ = kStatusNoScanner;
    }
  } else {
    status_ = kStatusNoScanner;
    // Any other answer is treated as a lost connection, which is searched again and recalibrated.
    ReconnectAndStart(true);
  }
}

// startAlways: a lost connection is calibrated again; a first one only once.
void CPollManager::ReconnectAndStart(bool startAlways) {
  if (!SearchConnection()) {
    status_ = kStatusNoScanner;
    return;
  }
  CreateDetector(GetKeyType());
  if (!detector_) return;
  detector_->takeReference = 1;
  // started_ belongs to the manager, so it carries over when a detector is replaced.
  if (startAlways || !started_) {
    started_ = 1;
    detector_->Start(1);
  }
}

bool CPollManager::ConnectAuto() {
  connected_ = context_.scanner.ConnectScannerAuto();
  if (connected_) {
    // The base is stored narrowed to int16_t. ShowConnection widens it back to uint16_t for
    // display.
    connection_ = {context_.scanner.GetConnectionMode(), int16_t(context_.scanner.GetConnectionBase())};
    // The mode is copied into the context that the detectors share.
    context_.connectionMode = connection_.mode;
  }
  ShowConnection(connected_ != 0);
  return connected_ != 0;
}

bool CPollManager::SearchConnection() {
  context_.Pane(0, "connecting scanner");
  // The mode is copied even when the search fails, whatever Attempt left in connection_.
  connected_ = search_.Attempt(context_.scanner, connection_) ? 1 : 0;
  context_.connectionMode = connection_.mode;
  ShowConnection(connected_ != 0);
  return connected_ != 0;
}

void CPollManager::ShowConnection(bool connected) {
  if (!context_.debug) return;
  char base[16] = "******";
  // For example, base 0x3bc shows as "0x3bc". An unconnected state shows stars.
  if (connected) std::snprintf(base, sizeof base, "0x%x", unsigned(uint16_t(connection_.base)));
  context_.Pane(2, base);
  context_.Pane(3, connected ? CommModeName(connection_.mode) : "******");
}

int16_t CPollManager::GetKeyType() {
  // A nonzero IsTQM5302 selects the push-button detector, and zero selects the optical one.
  const bool buttons = context_.scanner.IsTQM5302() != 0;
  context_.Pane(1, buttons ? "ELTKEY" : "OPTKEY");
  return buttons ? kKeyButton : kKeyOptical;
}

void CPollManager::CreateDetector(int16_t type) {
  if (type != detectorType_) {
    // A change of type destroys the old detector, whose destructor saves its settings.
    detector_.reset();
    detectorType_ = kKeyNone;
  }
  // A detector of the same type is kept along with its lines and settings.
  if (detector_) return;
  if (type == kKeyOptical) {
    detector_ = std::make_unique<COpticalKeyDetector>(context_);
  } else if (type == kKeyButton) {
    detector_ = std::make_unique<CButtonKeyDetector>(context_);
  } else {
    return;
  }
  detectorType_ = type;
}

void CPollManager::StartPollTimer() {
  if (timerRunning_) return;
  timerId_ = timer_.Set(interval_);
  // If Set returns 0, the timer stays marked stopped, so the next StartPollTimer tries again.
  timerRunning_ = timerId_ != 0;
}

void CPollManager::StopPollTimer() {
  if (!timerRunning_) return;
  // If Kill fails, the timer stays marked running.
  timerRunning_ = !timer_.Kill(timerId_);
}

int CPollManager::SetInterval(int ms) {
  // Returns ms when unchanged, the old interval when no timer runs, and otherwise the new timer
  // id, which is 0 if Set failed.
  if (ms == interval_) return ms;
  const int old = interval_;
  interval_ = ms;
  if (!timerRunning_) return old;
  timer_.Kill(timerId_);
  timerId_ = timer_.Set(interval_);
  timerRunning_ = timerId_ != 0;
  return int(timerId_);
}

int CPollManager::SetPollInterval(int ms) {
  // Only the stored interval changes. A running timer keeps its period until it is started again.
  interval_ = ms;
  return ms;
}

int CPollManager::IsScannerHot() { return context_.scanner.IsScannerHot(); }

int CPollManager::IsScannerOn() {
  // While busy, or when the port lock is not obtained, the answer is 1 without asking the scanner.
  if (busy_ || !context_.scanner.TryPortLock()) return 1;
  const int on = context_.scanner.IsScannerOn();
  context_.scanner.ReleasePortLock();
  return on;
}

int CPollManager::SetSetting(SettingField field, int value) {
  // Returns 1 even when the change is deferred. ChangeSetting checks again because the detector
  // may be gone by then.
  if (!detector_) return 0;
  AfterWork([this, field, value] { ChangeSetting(field, value); });
  return 1;
}

void CPollManager::ChangeSetting(SettingField field, int value) {
  if (!detector_) return;
  KeyDetectorSettings settings = *detector_->GetSettings();
  // The value is cut to int16_t, and the detector's SetSettings may bound it further.
  settings.*field = int16_t(value);
  detector_->SetSettings(settings);
}

int CPollManager::GetSetting(SettingField field, int withoutDetector) const {
  return detector_ ? detector_->GetSettings()->*field : withoutDetector;
}
