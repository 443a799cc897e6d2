// Push buttons that the scanner reports as bits of a latch.
#pragma once

#include "CKeyDetector.h"

class CButtonKeyDetector : public CKeyDetector {
 public:
  explicit CButtonKeyDetector(const DetectorContext& context);
  ~CButtonKeyDetector() override;

  int Start(int calibrate) override;
  int Poll(int16_t* key) override;
  int End() override;
  int Spare() override;
  int CheckReady() override;
  int MoveToPosition(int wait, int force) override;
  void ResetLines(int how, int ignored) override;
  void LoadSettings() override;
};

// The key of a button latch value: the lowest of bits 0 to 5 that is set,
// kNoKey when none is.
int16_t ButtonKey(int latch);
