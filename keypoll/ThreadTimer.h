// A window-less timer of the calling thread, served by its message loop.
#pragma once

#include "PollTimer.h"

#include <windows.h>

class ThreadTimer : public PollTimer {
 public:
  explicit ThreadTimer(TIMERPROC procedure) : procedure_(procedure) {}
  uintptr_t Set(int ms) override { return SetTimer(nullptr, 0, UINT(ms), procedure_); }
  bool Kill(uintptr_t id) override { return KillTimer(nullptr, id) != 0; }

 private:
  TIMERPROC procedure_;
};
