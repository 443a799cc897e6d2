/*
 * Maps a lid-frame row and sensor column to a reflectance, with pressed or unpressed key fields
 * overriding the dark cover band.
 */
#include "LidArea.h"

#include <cstdlib>

uint8_t LidArea::Reflectance(int sensorX, int row) const {
  if (row >= layout_.keyTop && row < layout_.keyBottom) {
    for (int k = 0; k < kKeys; ++k) {
      // The field covers columns within half the key width of its centre; e.g. width 200 covers
      // centre ±99.
      if (std::abs(sensorX - layout_.keyCentres[size_t(k)]) * 2 < layout_.keyWidth)
        return pressed_[size_t(k)] ? layout_.keyPressed : layout_.keyField;
    }
  }
  return row < layout_.coverEdge ? layout_.dark : layout_.strip;
}

void LidArea::SetKey(int key, bool pressed) {
  if (key >= 0 && key < kKeys) pressed_[size_t(key)] = pressed;
}
