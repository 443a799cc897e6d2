#include "ScanPortLock.h"

#include "DriverState.h"

namespace {

HANDLE g_scanPortLock = nullptr;

}  // namespace

bool CreateScanPortLock() {
  g_scanPortLock = CreateMutexA(nullptr, FALSE, "SH_ZqDrvr32");
  return g_scanPortLock != nullptr;
}

void CloseScanPortLock() {
  if (g_scanPortLock) CloseHandle(g_scanPortLock);
  g_scanPortLock = nullptr;
}

// Windows of the calling thread are not serviced while it waits: the callers
// pump their messages around the wait themselves.
extern "C" HMODULE SH_GetScanPort(DWORD ms) {
  if (!g_scanPortLock) return nullptr;
  DWORD wait = WaitForSingleObject(g_scanPortLock, ms);
  return wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED ? g_driverState.moduleHandle : nullptr;
}

extern "C" BOOL SH_ReleaseScanPort(HMODULE token) {
  if (!token || token != g_driverState.moduleHandle || !g_scanPortLock) return FALSE;
  return ReleaseMutex(g_scanPortLock);
}
