// The next-page dialog (131, modal): scan another page (1012), process the
// pages scanned (1011) or cancel (2).
#pragma once

#include "Dialog.h"

class CNextPageDlg : public Dialog {
 public:
  explicit CNextPageDlg(HINSTANCE resources);

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
};
