/*
 * Forwards each PollScanner call to the matching SH_ or SS_ driver function and adds almost
 * nothing of its own. The port token is the only state kept. TryPortLock stores the driver's
 * handle, and ReleasePortLock hands it back and clears it.
 */
#include "DriverScanner.h"

#include "ScanSession.h"
#include "ScannerInterface.h"

bool DriverScanner::TryPortLock() {
  // A null handle from the driver means the port was not obtained.
  token_ = SH_GetScanPort(0);
  return token_ != nullptr;
}

void DriverScanner::ReleasePortLock() {
  SH_ReleaseScanPort(token_);
  // Clearing the token after release means token_ is null whenever the lock is not held.
  token_ = nullptr;
}

int DriverScanner::ConnectScannerAuto() { return SH_ConnectScannerAuto(); }
int DriverScanner::ConnectScanner2(int mode, int base, int force) { return SH_ConnectScanner2(mode, base, force); }
int16_t DriverScanner::GetConnectionMode() { return SH_GetConnectionMode(); }
uint16_t DriverScanner::GetConnectionBase() { return SH_GetConnectionBase(); }
int DriverScanner::IsTQM5302() { return SH_IsTQM5302(); }
int DriverScanner::IsScannerHot() { return SH_IsScannerHot(); }
int DriverScanner::IsScannerOn() { return SH_IsScannerOn(); }
int16_t DriverScanner::IsButtonPushed(int read) { return SH_IsButtonPushed(read); }

int DriverScanner::GetDefaultScanParam(ScanParamBlock* block) {
  // The driver's first output is not kept. Only the filled block and the return value reach the
  // caller.
  int16_t unused = 0;
  return SH_GetDefaultScanParam(&unused, block);
}

int DriverScanner::PreWaveTest(int keyPixels, const ScanParamBlock* block) { return SH_PreWaveTest(keyPixels, block); }

int16_t DriverScanner::KeyWaveTest(uint8_t* line, const ScanParamBlock* block, int lines) {
  return SH_KeyWaveTest(line, block, lines);
}

int DriverScanner::EndWaveTest() { return SH_EndWaveTest(); }
int16_t DriverScanner::IsScannerHotVKHome() { return SH_IsScannerHotVKHome(); }
int DriverScanner::MotorMoveVKHome(int wait, int force) { return SH_MotorMoveVKHome(wait, force); }
int DriverScanner::MotorAutoLER() { return SH_MotorAutoLER(); }

std::string DriverScanner::GetInitKey() {
  const char* key = SH_GetInitKey();
  // A null key from the driver becomes an empty string rather than a string built from null.
  return key ? key : "";
}

int DriverScanner::Calibrate(int16_t source) { return SS_Calibrate(source); }
