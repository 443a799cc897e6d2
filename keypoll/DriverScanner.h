// The key poller's scanner: the exports of ZqDrv32.dll.
#pragma once

#include "PollScanner.h"

#include <windows.h>

// Each override passes its arguments and result straight through to the driver export of the same
// name.
class DriverScanner : public PollScanner {
 public:
  bool TryPortLock() override;
  void ReleasePortLock() override;
  int ConnectScannerAuto() override;
  int ConnectScanner2(int mode, int base, int force) override;
  int16_t GetConnectionMode() override;
  uint16_t GetConnectionBase() override;
  int IsTQM5302() override;
  int IsScannerHot() override;
  int IsScannerOn() override;
  int16_t IsButtonPushed(int read) override;
  int GetDefaultScanParam(ScanParamBlock* block) override;
  int PreWaveTest(int keyPixels, const ScanParamBlock* block) override;
  int16_t KeyWaveTest(uint8_t* line, const ScanParamBlock* block, int lines) override;
  int EndWaveTest() override;
  int16_t IsScannerHotVKHome() override;
  int MotorMoveVKHome(int wait, int force) override;
  int MotorAutoLER() override;
  std::string GetInitKey() override;
  int Calibrate(int16_t source) override;

 private:
  // Holds the handle from SH_GetScanPort between TryPortLock and ReleasePortLock, and is null
  // outside that span.
  HMODULE token_ = nullptr;
};
