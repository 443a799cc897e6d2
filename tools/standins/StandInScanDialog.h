// The scan dialog of a stand-in program (template 100): a check box 1062 and
// the buttons Scan (1) and Cancel (2). Every click is logged; Scan and Cancel
// close it.
#pragma once

#include "Dialog.h"
#include "StandInLog.h"

inline constexpr UINT kStandInScanDialog = 100;

class StandInScanDialog : public Dialog {
 public:
  StandInScanDialog(HINSTANCE resources, const StandInLog& log) : Dialog(resources, kStandInScanDialog), log_(log) {}

 protected:
  bool OnCommand(int id, int code, HWND control) override;

 private:
  const StandInLog& log_;
};
