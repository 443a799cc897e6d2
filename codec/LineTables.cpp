/*
 * Row q wraps sums modulo 256 but clamps those up to q below 0 or above 255; for q > 0, residual r
 * becomes 2qr - 1 or 2qr + 1 by sign.
 */
#include "LineTables.h"

void LineTables::Build() {
  for (int q = 0; q < kQualityLevels; ++q) {
    for (int s = kSumMin; s <= kSumMax; ++s) {
      int value = s & 0xFF;
      if (s < 0 && s >= -q) value = 0;
      if (s > 255 && s <= 255 + q) value = 255;
      clampRows_[q][s - kSumMin] = static_cast<uint8_t>(value);
    }
    for (int r = -kResidualMax; r <= kResidualMax; ++r) {
      int d = r;
      if (q > 0) d = r < 0 ? 2 * q * r + 1 : r > 0 ? 2 * q * r - 1 : 0;
      residualMaps_[q][r + kResidualMax] = d;
    }
  }
  // floor((19t + 64) / 128): the arithmetic shift rounds towards minus infinity.
  for (int t = -kResidualMax; t <= kResidualMax; ++t) predictor_[t + kResidualMax] = (19 * t + 64) >> 7;
}
