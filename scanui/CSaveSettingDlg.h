// Dialog 505: stores the preview's current areas under a new or a saved name.
#pragma once

#include "SettingsDialog.h"

class CSaveSettingDlg : public SettingsDialog {
 public:
  static constexpr int kNameEdit = 1021, kNameList = 1023;

  explicit CSaveSettingDlg(SavedSettingsContext& context) : SettingsDialog(505, context, 2107, kNameEdit, 5) {}

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  void OnOk();
};
