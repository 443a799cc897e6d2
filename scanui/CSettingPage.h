// Dialog 515: one area's request as read-only lines, a page of the settings
// manager's tab control.
#pragma once

#include "Dialog.h"
#include "SettingPageText.h"

class CSettingPage : public Dialog {
 public:
  CSettingPage(const ScanRequest& request, const PageTexts& texts);
  HWND Create(HWND tab) { return CreateModeless(tab); }

 protected:
  bool OnInit() override;

 private:
  std::vector<std::string> lines_;
};
