#include "CScanningDlg.h"

#include "CenterResources.h"

CScanningDlg::CScanningDlg(HINSTANCE resources, std::string text)
    : Dialog(resources, IDD_WAITING), text_(std::move(text)) {}

bool CScanningDlg::OnInit() {
  SetDlgItemTextA(Handle(), IDC_SCANNING_TEXT, text_.c_str());
  return true;
}

// The dialog has no buttons; Escape and Enter must not close it while a job runs.
bool CScanningDlg::OnCommand(int id, int, HWND) { return id == IDOK || id == IDCANCEL; }
