#include "CNoticeDlg.h"

bool CNoticeDlg::OnInit() {
  SetDlgItemTextA(Handle(), IDC_NOTICE_TEXT, text_.c_str());
  SetDlgItemTextA(Handle(), IDC_NOTICE_CHECK, checkText_.c_str());
  return true;
}

bool CNoticeDlg::OnCommand(int id, int code, HWND control) {
  // OK and closing the window both keep the check box's state.
  if (id == IDOK || id == IDCANCEL) checked_ = IsDlgButtonChecked(Handle(), IDC_NOTICE_CHECK) == BST_CHECKED;
  return Dialog::OnCommand(id, code, control);
}
