// Holding the printer port: VxD_Open and VxD_Close.
#include "DeviceContract.h"
#include "DumaExports.h"
#include "PortLibrary.h"

extern "C" {

uint32_t VxD_Open(void) { return PortLibrary::Instance().Open(DeviceContract::kOpen); }

uint32_t VxD_Close(void) { return PortLibrary::Instance().Close(); }

}  // extern "C"
