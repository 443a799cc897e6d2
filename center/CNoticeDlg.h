// Two small dialogs of the polling status: the waiting dialog (133, modeless,
// while the lamp warms up) and the notice dialog (179, modal, with a check
// box that stops the notice).
#pragma once

#include <string>

#include "Dialog.h"

class CNoticeDlg : public Dialog {
 public:
  CNoticeDlg(HINSTANCE resources, UINT templateId, std::string text, std::string checkText = "")
      : Dialog(resources, templateId), text_(std::move(text)), checkText_(std::move(checkText)) {}
  bool Checked() const { return checked_; }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  std::string text_, checkText_;
  bool checked_ = false;
};
