// The poller's window-less timer on the calling thread.
#pragma once

#include <cstdint>

class PollTimer {
 public:
  virtual ~PollTimer() = default;
  // A new timer of ms milliseconds; its id, 0 when none was made.
  virtual uintptr_t Set(int ms) = 0;
  virtual bool Kill(uintptr_t id) = 0;
};
