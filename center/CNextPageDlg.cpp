/*
 * Sets the next-page dialog's three button texts and closes it with the clicked button's id, so
 * the caller's result tells which choice was made.
 */
#include "CNextPageDlg.h"

#include "CenterResources.h"
#include "NimboStr.h"

CNextPageDlg::CNextPageDlg(HINSTANCE resources) : Dialog(resources, IDD_NEXT_PAGE) {}

bool CNextPageDlg::OnInit() {
  SetDlgItemTextA(Handle(), IDC_ANOTHER_PAGE, NBOSTR_LoadString(79));
  SetDlgItemTextA(Handle(), IDC_PROCESS_PAGES, NBOSTR_LoadString(80));
  SetDlgItemTextA(Handle(), IDCANCEL, NBOSTR_LoadString(81));
  return true;
}

bool CNextPageDlg::OnCommand(int id, int code, HWND control) {
  if (code != BN_CLICKED) return false;
  if (id == IDC_ANOTHER_PAGE || id == IDC_PROCESS_PAGES) {
    Close(id);
    return true;
  }
  // Other clicks, such as cancel, are left to Dialog::OnCommand.
  return Dialog::OnCommand(id, code, control);
}
