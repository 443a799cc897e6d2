// The scanner port lock: the named mutex "SH_ZqDrvr32" through which the
// processes that use the scanner take turns. Owned per thread and counted.
#pragma once

#include <windows.h>

bool CreateScanPortLock();
void CloseScanPortLock();

extern "C" {
// Waits at most ms milliseconds (0: only tries). The port token (the driver's
// module handle, non-zero) when acquired, also from an abandoned lock; else 0.
HMODULE SH_GetScanPort(DWORD ms);
// Releases one acquisition when token is the port token; else 0.
BOOL SH_ReleaseScanPort(HMODULE token);
}
