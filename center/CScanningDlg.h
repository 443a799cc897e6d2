// The waiting dialog (133, modeless): one line of text while a job scans or
// while the scanner's lamp warms up.
#pragma once

#include <string>

#include "Dialog.h"

class CScanningDlg : public Dialog {
 public:
  CScanningDlg(HINSTANCE resources, std::string text);

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  std::string text_;
};
