/*
 * Tracks one held step button; a running repeat fires on every third tick for buttons 3010 to
 * 3017.
 */
#include "StepRepeat.h"

void StepRepeat::Start(int buttonId) {
  buttonId_ = buttonId;
  running_ = true;
}

bool StepRepeat::Tick() {
  // Ticks 1 and 2 return false, and the third returns true and restarts the count.
  if (!running_ || ++ticks_ <= 2 || buttonId_ < 3010 || buttonId_ > 3017) return false;
  ticks_ = 0;
  return true;
}

bool StepRepeat::Stop() {
  const bool wasRunning = running_;
  running_ = false;
  ticks_ = 0;
  return wasRunning;
}
