#include "ControlCenterAction.h"

namespace {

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
    case 0:
      runner.Preview();
      break;
    case 1:
      Automatically(runner, &CenterActionRunner::Preview);
      runner.Wait(kPauseBeforeScanMs);
      Automatically(runner, &CenterActionRunner::Scan);
      break;
    case 2:
      Automatically(runner, &CenterActionRunner::Scan);
      break;
    default:
      break;
  }
  if (action != kNone) {
    runner.WriteAction(kNone);
    action_ = kNone;
  }
  return true;
}
