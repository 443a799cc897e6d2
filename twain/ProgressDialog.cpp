/*
 * Shows the scan's progress dialog centred on the screen, with a 0 to 100 bar and a percentage
 * text. SetPercent updates both, and OnCommand records a cancel that the pumping code reads
 * through Cancelled.
 */
#include "ProgressDialog.h"

#include "SourceResources.h"
#include "ZqStr32.h"

#include <commctrl.h>

#include <cstdio>

namespace {

constexpr int kCaptionText = 2301;

void CentreOnScreen(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // Centres on the primary screen: a window 400 pixels wide on a 1024-pixel screen lands at x 312.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

ProgressDialog::ProgressDialog(HINSTANCE resources) : Dialog(resources, IDD_PROGRESS) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
}

bool ProgressDialog::OnInit() {
  SetWindowTextA(Handle(), STR_LoadString(kCaptionText));
  CentreOnScreen(Handle());
  HWND bar = GetDlgItem(Handle(), IDC_PROGRESS_BAR);
  SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendMessageA(bar, PBM_SETPOS, 0, 0);
  SendMessageA(bar, PBM_SETSTEP, 2, 0);
  SetDlgItemTextA(Handle(), IDC_PROGRESS_TEXT, "  0%");
  // Reset on each creation, so an object reused after a cancel starts out uncancelled.
  cancelled_ = false;
  return true;
}

void ProgressDialog::SetPercent(int percent) {
  if (!Handle()) return;
  char text[16];
  // The width of three pads the number to match the initial "  0%", so 7 shows as "  7%".
  std::snprintf(text, sizeof text, "%3d%%", percent);
  SetDlgItemTextA(Handle(), IDC_PROGRESS_TEXT, text);
  SendDlgItemMessageA(Handle(), IDC_PROGRESS_BAR, PBM_SETPOS, percent, 0);
}

bool ProgressDialog::OnCommand(int id, int, HWND) {
  if (id != IDOK && id != IDCANCEL) return false;
  cancelled_ = true;
  Close(id);
  return true;
}
