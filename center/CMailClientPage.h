// The settings dialog's e-mail page (180): which program sends the images,
// Simple MAPI (0) or the command-line mail program (1).
#pragma once

#include "Dialog.h"
#include "SettingsSheetModel.h"

class CMailClientPage : public Dialog {
 public:
  CMailClientPage(HINSTANCE resources, int emailIndex);
  // The selection, clamped to 0..1.
  int Selection() const;

 protected:
  bool OnInit() override;
  bool OnCommand(int, int, HWND) override { return false; }

 private:
  int emailIndex_;
};
