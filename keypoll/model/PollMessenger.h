// The caller's side of the thread's message queue: the three registered
// messages posted to the caller's window, and waits that keep the thread's
// windows served.
#pragma once

#include <cstdint>

enum class PollMessage { KeyDown, KeyUp, Status };

// Polling status values (wParam of the status message).
enum PollStatus : int16_t {
  kStatusNoScanner = 0,
  kStatusDisabled = 2,
  kStatusPolling = 3,
  kStatusWarmUp = 7,
  kStatusAdviseEpp = 8,
};

class PollMessenger {
 public:
  virtual ~PollMessenger() = default;
  virtual void Post(PollMessage message, int wParam, int lParam) = 0;
  // Waits the given seconds while dispatching the thread's window messages.
  virtual void PumpWait(int seconds) = 0;
};
