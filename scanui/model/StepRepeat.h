// The repeat of a held step button: the timer ticks every 50 ms and the
// step runs again on every third tick, for the steps of 1 to 1000 only.
#pragma once

class StepRepeat {
 public:
  static constexpr unsigned kTimerId = 5;
  static constexpr unsigned kTickMs = 50;

  void Start(int buttonId);
  // True when this tick repeats the pressed button's step.
  bool Tick();
  // True when the timer was running and must be stopped.
  bool Stop();
  bool Running() const { return running_; }
  int ButtonId() const { return buttonId_; }

 private:
  bool running_ = false;
  int ticks_ = 0;
  int buttonId_ = 0;
};
