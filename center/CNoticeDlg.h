// The notice dialog of the polling status (179, modal): a text and a check
// box that stops the notice.
#pragma once

#include <string>

#include "CenterResources.h"
#include "Dialog.h"

class CNoticeDlg : public Dialog {
 public:
  CNoticeDlg(HINSTANCE resources, std::string text, std::string checkText)
      : Dialog(resources, IDD_NOTICE), text_(std::move(text)), checkText_(std::move(checkText)) {}
  bool Checked() const { return checked_; }

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  std::string text_, checkText_;
  bool checked_ = false;
};
