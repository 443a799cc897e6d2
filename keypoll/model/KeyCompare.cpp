/*
 * Marks each of the six key fields hot or not by comparing the two lines sample by sample.
 */
#include "KeyCompare.h"

std::array<bool, kKeyFields> HotKeys(const uint8_t* reference, const uint8_t* scan, const KeyCompareParams& params) {
  std::array<bool, kKeyFields> hot{};
  for (int k = 0; k < kKeyFields; ++k) {
    const int first = k * params.keyWidth;
    int run = 0;
    for (int i = first; i < first + params.keyWidth && !hot[size_t(k)]; ++i) {
      const int d = int(reference[i]) - int(scan[i]);
      // A sample outside the band resets the run, so pixelGap 5 needs five in a row.
      run = d > params.sensitivity && d < kHotCeiling ? run + 1 : 0;
      hot[size_t(k)] = run > 0 && run >= params.pixelGap;
    }
  }
  return hot;
}
