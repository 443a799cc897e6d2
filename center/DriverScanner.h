// The jobs' scanner: the driver's scanner-port lock, scanner and
// scan-session exports.
#pragma once

#include "ScanJobPorts.h"

class DriverScanner : public ScannerApi {
 public:
  void* GetScanPort(int ms) override;
  void ReleaseScanPort(void* token) override;
  bool IsScannerReady() override;
  bool ConnectScannerAuto() override;
  bool GetScannerCaps(ScannerCaps& caps) override;
  bool GetDefaultScanStruct(ScanRequest& request) override;
  bool Scan2File(const std::string& path, ScanRequest& request) override;
};
