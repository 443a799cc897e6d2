#pragma once

#include <cstdint>

// Recognises the wake-up that selects the scanner: the bits of the class's
// own sequence and then of the fixed second sequence, clocked into the
// scanner twice each (two clock pulses per step). In the alternate form the
// bits of the first sequence's bytes 7 to 9 are inverted.
class WakeUpDetector {
 public:
  enum class Match { kNone, kNormal, kAlternate };

  WakeUpDetector(const uint8_t* first, const uint8_t* second);

  // One clock pulse carrying bit; returns what the bits clocked so far end with.
  Match Clock(bool bit);
  void Reset() { history_ = 0; clocked_ = 0; }

  static constexpr int kBits = 40;  // 20 sequence bytes, two pulses each

 private:
  static uint64_t Pattern(const uint8_t* first, const uint8_t* second, bool alternate);

  uint64_t normal_;
  uint64_t alternate_;
  uint64_t history_ = 0;
  int clocked_ = 0;
};
