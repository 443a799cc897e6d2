// The control-center action of the scan dialog: the value of UIAct read at
// start-up, acted on by timer 7 once the dialog is visible, then written
// back as -1 so that it runs once.
#pragma once

#include "ScanUiIni.h"

class CenterActionRunner {
 public:
  virtual ~CenterActionRunner() = default;
  virtual void Preview() = 0;
  virtual void Scan() = 0;
  // Waits, dispatching window messages.
  virtual void Wait(int milliseconds) = 0;
  // Preview and Scan skip the moving-carriage check while this is on.
  virtual void SetAutomatic(bool on) = 0;
  virtual void WriteAction(int action) = 0;
};

class ControlCenterAction {
 public:
  static constexpr unsigned kTimerId = 7;
  static constexpr int kTimerMs = 2000;
  static constexpr int kPauseBeforeScanMs = 3000;
  static constexpr int kNone = scanui_ini::kUIActNone;

  explicit ControlCenterAction(int action = kNone) : action_(action) {}
  int Action() const { return action_; }
  void Reset() { action_ = kNone; }

  // One tick of timer 7; returns whether the timer is to stop (it keeps
  // running while the dialog is hidden).
  bool Tick(bool dialogVisible, CenterActionRunner& runner);

 private:
  int action_;
};
