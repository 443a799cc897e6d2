// What the settings panel and the saved-settings pages ask of the scanner
// driver; the scan dialog answers with the driver's exports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScanRecords.h"

class PanelDriver {
 public:
  virtual ~PanelDriver() = default;
  virtual bool TakePortLock(int milliseconds) = 0;
  virtual void ReleasePortLock() = 0;
  // Whether the scanner corrects colours (capability 1018); asked under the lock.
  virtual bool CanCorrectColours() = 0;
  virtual bool Calibrate() = 0;
  // The driver's default request with the edition's gamma.
  virtual bool DefaultRequest(ScanRequest& request) = 0;
  virtual bool ToneTable(uint8_t* table, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) = 0;
  virtual bool Histogram(double* counts, int16_t toneSet) = 0;
  virtual std::vector<std::string> FilterNames() = 0;
  virtual std::vector<std::string> PatternNames() = 0;
};
