// Static line helpers shared by the scan pipeline.
#pragma once

#include <cstdint>

class CImgFunc {
public:
  // Each line holds three planes of `width` bytes (red, green, blue); they
  // are rewritten in place as interleaved pixels blue, green, red. 0 when the
  // planes do not fit the line or the work line cannot be allocated.
  static int RGBLine2BRGByte(uint8_t* buffer, int32_t lines, int32_t lineBytes, int32_t width);
  // Widens lines in place from oldLineBytes to newLineBytes (when wider),
  // padding each with 0xFF; the buffer must hold lines x newLineBytes.
  static int WordAlign(uint8_t* buffer, int32_t lines, int32_t newLineBytes, int32_t oldLineBytes);
  static int Invert(uint8_t* buffer, int32_t bytes);
};
