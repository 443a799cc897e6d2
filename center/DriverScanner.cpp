/*
 * Maps each ScannerApi call onto one driver export and turns the export's nonzero result into
 * true. The port lock's token travels through the jobs as an opaque pointer.
 */
#include "DriverScanner.h"

#include "ScanSession.h"
#include "ScannerInterface.h"

void* DriverScanner::GetScanPort(int ms) { return SH_GetScanPort(static_cast<DWORD>(ms)); }

// The token must be the pointer GetScanPort returned, since it is cast back to the module handle
// the export expects.
void DriverScanner::ReleaseScanPort(void* token) { SH_ReleaseScanPort(static_cast<HMODULE>(token)); }

bool DriverScanner::IsScannerReady() { return SH_IsScannerReady() != 0; }

bool DriverScanner::ConnectScannerAuto() { return SS_ConnectScannerAuto() != 0; }

bool DriverScanner::GetScannerCaps(ScannerCaps& caps) { return SH_GetScannerCaps(&caps) != 0; }

bool DriverScanner::GetDefaultScanStruct(ScanRequest& request) {
  // The export's first out-value is thrown away; only the request it fills is kept.
  int16_t ignored = 0;
  return SS_GetDefaultScanStruct(&ignored, &request) != 0;
}

bool DriverScanner::Scan2File(const std::string& path, ScanRequest& request) {
  return SS_Scan2File(path.c_str(), &request, 0) != 0;
}
