/*
 * Fills the e-mail page's combo with two program names, selects the stored index, and reads the
 * selection back; ClampEmailIndex is applied on both paths.
 */
#include "CMailClientPage.h"

#include "CenterResources.h"
#include "NimboStr.h"

CMailClientPage::CMailClientPage(HINSTANCE resources, int emailIndex)
    : Dialog(resources, IDD_MAIL_PAGE), emailIndex_(ClampEmailIndex(emailIndex)) {}

bool CMailClientPage::OnInit() {
  SetDlgItemTextA(Handle(), IDC_MAIL_FRAME, NBOSTR_LoadString(91));
  SetDlgItemTextA(Handle(), IDC_MAIL_TEXT, NBOSTR_LoadString(92));
  for (const char* program : {"MS Exchange", "Netscape Communicator"}) {
    SendDlgItemMessageA(Handle(), IDC_MAIL_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(program));
  }
  SendDlgItemMessageA(Handle(), IDC_MAIL_COMBO, CB_SETCURSEL, static_cast<WPARAM>(emailIndex_), 0);
  return true;
}

int CMailClientPage::Selection() const {
  // CB_ERR, returned when nothing is selected, also goes through ClampEmailIndex.
  return ClampEmailIndex(static_cast<int>(SendDlgItemMessageA(Handle(), IDC_MAIL_COMBO, CB_GETCURSEL, 0, 0)));
}
