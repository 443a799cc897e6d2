// Optical keys: six printed fields under the glass at the carriage's key
// position, scanned as one standing line and compared with a reference line.
#pragma once

#include "CKeyDetector.h"
#include "ScanRecords.h"

class COpticalKeyDetector : public CKeyDetector {
 public:
  // Full scale of the debug window's graph of the lines.
  static constexpr int kGraphFullScale = 300;

  explicit COpticalKeyDetector(const DetectorContext& context);
  ~COpticalKeyDetector() override;

  int Start(int calibrate) override;
  int Poll(int16_t* key) override;
  int End() override;
  int Spare() override;
  int CheckReady() override;
  int MoveToPosition(int wait, int force) override;
  // KeyWidth stays within what the lines hold once they are made, and above 0.
  void SetSettings(const KeyDetectorSettings& settings) override;
  void ResetLines(int how, int ignored) override;
  void LoadSettings() override;

  int LineLength() const { return lineLength_; }
  const uint8_t* ReferenceLine() const { return reference_; }

 private:
  void MakeLines();
  void LoadScanParams();
  void WarmUp(bool on);
  int16_t Compare();

  uint8_t* reference_ = nullptr;
  uint8_t* scan_ = nullptr;
  int lineLength_ = 0;
  ScanParamBlock block_{};
  int paramsLoaded_ = 0;
  int warmedUp_ = 0;
};
