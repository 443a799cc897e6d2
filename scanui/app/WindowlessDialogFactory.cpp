/*
 * Builds the scan dialog as a windowless object; both arguments are ignored.
 */
#include "ScanDialogFactory.h"
#include "WindowlessScanDialog.h"

std::unique_ptr<ScanDialogLink> CreateScanDialogObject(CScanUiApp&, bool) {
  return std::make_unique<WindowlessScanDialog>();
}
