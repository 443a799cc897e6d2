// The driver's scanner interface as the key poller uses it: the scanner port
// lock, connections and the calls of the two key detectors.
#pragma once

#include "ScanRecords.h"

#include <cstdint>
#include <string>

class PollScanner {
 public:
  virtual ~PollScanner() = default;

  // The scanner port lock, only tried (0 ms); counted per thread.
  virtual bool TryPortLock() = 0;
  virtual void ReleasePortLock() = 0;

  virtual int ConnectScannerAuto() = 0;
  virtual int ConnectScanner2(int mode, int base, int force) = 0;
  virtual int16_t GetConnectionMode() = 0;
  virtual uint16_t GetConnectionBase() = 0;
  virtual int IsTQM5302() = 0;
  virtual int IsScannerHot() = 0;
  virtual int IsScannerOn() = 0;

  virtual int16_t IsButtonPushed(int read) = 0;
  virtual int GetDefaultScanParam(ScanParamBlock* block) = 0;
  virtual int PreWaveTest(int keyPixels, const ScanParamBlock* block) = 0;
  virtual int16_t KeyWaveTest(uint8_t* line, const ScanParamBlock* block, int lines) = 0;
  virtual int EndWaveTest() = 0;
  virtual int16_t IsScannerHotVKHome() = 0;
  virtual int MotorMoveVKHome(int wait, int force) = 0;
  virtual int MotorAutoLER() = 0;
  virtual std::string GetInitKey() = 0;
  virtual int Calibrate(int16_t source) = 0;
};
