// The data source's exports: the source manager's entry point and the scan
// dialog's two calls back.
#include "SourceLibrary.h"

extern "C" {

TW_UINT16 WINAPI DS_Entry(TW_IDENTITY* pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData) {
  const SourceCall call(SourceCall::kApplication);
  return Source().Entry(pOrigin, DG, DAT, MSG, pData);
}

int TU_PrepareXfer(void) {
  const SourceCall call(SourceCall::kScanDialog);
  return Source().PrepareXfer();
}

int TU_PrepareCloseDS(void) {
  const SourceCall call(SourceCall::kScanDialog);
  return Source().SendCloseDSRequest();
}
}
