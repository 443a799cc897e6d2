// A detector of the scanner's keys, polled by the polling service. The base
// class answers every scanner operation with failure; the push-button and the
// optical detector override what their key design needs.
#pragma once

#include "DetectorContext.h"
#include "KeyDetectorSettings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Key numbers 0 to 5; this one means no key.
constexpr int16_t kNoKey = 6;

class CKeyDetector {
 public:
  explicit CKeyDetector(const DetectorContext& context) : context_(context) {}
  virtual ~CKeyDetector() = default;
  CKeyDetector(const CKeyDetector&) = delete;
  CKeyDetector& operator=(const CKeyDetector&) = delete;

  virtual int Start(int calibrate);
  virtual int Poll(int16_t* key);
  virtual int End();
  // Kept for the detector's interface; nothing in the system calls it.
  virtual int Spare();
  virtual int CheckReady();
  virtual int MoveToPosition(int wait, int force);
  virtual KeyDetectorSettings* GetSettings();
  virtual void SetSettings(const KeyDetectorSettings& settings);
  // Zero-initialised memory of the detector, or null.
  virtual uint8_t* AllocBuffer(size_t bytes);
  virtual void FreeBuffer();
  virtual void ResetLines(int how, int ignored);
  virtual void LoadSettings();
  virtual void SaveSettings();

  int takeReference = 0;

 protected:
  // The detector's own message: status 8, once per detector, on SPP or LPT.
  void AdviseEpp();
  // Call from the derived destructor: frees the buffer and saves the settings.
  void Retire();

  const DetectorContext& context_;
  int adviceDue_ = 1;
  KeyDetectorSettings settings_;

 private:
  std::vector<uint8_t> buffer_;
};
