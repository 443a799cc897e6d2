/*
 * Logs every button click by id; Scan or Cancel also close the dialog with that id.
 */
#include "StandInScanDialog.h"

bool StandInScanDialog::OnCommand(int id, int code, HWND) {
  if (code != BN_CLICKED) return false;
  log_.Line("click " + std::to_string(id));
  if (id == IDOK || id == IDCANCEL) {
    log_.Line("dialog closed");
    Close(id);
  }
  return true;
}
