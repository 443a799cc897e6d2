// The progress window of a scan without the scan dialog: a bar, its
// percentage and a Cancel button.
#pragma once

#include "Dialog.h"

class ProgressDialog : public Dialog {
 public:
  explicit ProgressDialog(HINSTANCE resources);

  void SetPercent(int percent);
  bool Cancelled() const { return cancelled_; }

 protected:
  bool OnInit() override;
  // Cancel and Escape cancel the scan and close the window.
  bool OnCommand(int id, int code, HWND control) override;

 private:
  bool cancelled_ = false;
};
