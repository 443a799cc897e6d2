/*
 * Shows one area's request as text: the lines are built in the constructor and written into
 * consecutive controls in OnInit.
 */
#include "CSettingPage.h"

#include "UiEnvironment.h"

CSettingPage::CSettingPage(const ScanRequest& request, const PageTexts& texts)
    : Dialog(ScanUiEnvironment().resources, 515), lines_(SettingPageText::Lines(request, texts)) {
  SetSelfDeleting(true);
}

bool CSettingPage::OnInit() {
  for (int i = 0; i < kPageLineCount; ++i)
    SetDlgItemTextA(Handle(), kFirstPageControl + i, lines_[static_cast<size_t>(i)].c_str());
  return true;
}
