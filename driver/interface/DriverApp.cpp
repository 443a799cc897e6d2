/*
 * Resets the shared driver state, then starts the lock, interface and session in turn, stopping at
 * the first failure.
 */
#include "DriverApp.h"

#include "DriverState.h"
#include "ScanPortLock.h"
#include "ScanSession.h"

bool StartDriverApp(HMODULE module) {
  g_driverState = DriverState{};
  return CreateScanPortLock() && InitScannerInterface(module) && InitScanSession(module);
}

void StopDriverApp() {
  ExitScanSession();
  CloseScanPortLock();
  ClearDriverState();
}
