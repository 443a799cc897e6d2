/*
 * Runs the stored control-center action once, on the first timer tick that finds the dialog
 * visible. It then clears the action both in memory and through the runner's WriteAction.
 */
#include "ControlCenterAction.h"

namespace {

// Wraps one command in the automatic flag so that it skips the moving-carriage check; the flag is
// switched off again afterwards.
void Automatically(CenterActionRunner& runner, void (CenterActionRunner::*command)()) {
  runner.SetAutomatic(true);
  (runner.*command)();
  runner.SetAutomatic(false);
}

}  // namespace

bool ControlCenterAction::Tick(bool dialogVisible, CenterActionRunner& runner) {
  if (!dialogVisible) return false;
  const int action = action_;
  switch (action) {
    case scanui_ini::kUIActPreview:
      runner.Preview();
      break;
    case scanui_ini::kUIActPreviewThenScan:
      Automatically(runner, &CenterActionRunner::Preview);
      runner.Wait(kPauseBeforeScanMs);
      Automatically(runner, &CenterActionRunner::Scan);
      break;
    case scanui_ini::kUIActScan:
      Automatically(runner, &CenterActionRunner::Scan);
      break;
    default:
      break;
  }
  // Any value other than kNone is cleared, including values the switch ignores, so an unknown
  // action is dropped instead of retried.
  if (action != kNone) {
    runner.WriteAction(kNone);
    action_ = kNone;
  }
  // Once the dialog is visible, the timer stops whether or not an action ran.
  return true;
}
