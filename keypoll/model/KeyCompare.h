// The optical keys' comparison of a scanned line with the reference line
// taken while no key was pressed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kKeyFields = 6;
// A darkening of this much or more is no finger on a key (the carriage or the
// lamp changed).
constexpr int kHotCeiling = 150;

struct KeyCompareParams {
  int keyWidth;     // samples per key field
  int sensitivity;  // a sample is hot when sensitivity < reference - scan < kHotCeiling
  int pixelGap;     // hot samples in a row that make the key hot
};

// Compares the kKeyFields fields of keyWidth samples each in both lines.
std::array<bool, kKeyFields> HotKeys(const uint8_t* reference, const uint8_t* scan, const KeyCompareParams& params);
