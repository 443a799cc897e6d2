/*
 * In-place line helpers: planar red, green, blue lines become interleaved blue, green, red pixels;
 * lines are widened to a larger stride with 0xFF padding; bytes are inverted.
 */
#include "CImgFunc.h"

#include "AllocZeroed.h"

#include <cstring>
#include <vector>

int CImgFunc::RGBLine2BRGByte(uint8_t* buffer, int32_t lines, int32_t lineBytes, int32_t width) {
  // The product is taken in 64 bits, so a large width cannot overflow and slip past the fit check.
  if (!buffer || lines < 0 || width < 0 || static_cast<int64_t>(width) * 3 > lineBytes) return 0;
  std::vector<uint8_t> work;
  if (!AllocZeroed(work, static_cast<size_t>(lineBytes))) return 0;
  // Writing pixels straight into the line would overwrite planes not yet read. With width 4, pixel
  // 2 lands on bytes 6 to 8, over green 2 and 3 and blue 0, so each line is built in the work
  // buffer first.
  for (int32_t y = 0; y < lines; ++y) {
    uint8_t* line = buffer + static_cast<size_t>(y) * lineBytes;
    const uint8_t* red = line;
    const uint8_t* green = line + width;
    const uint8_t* blue = line + 2 * width;
    uint8_t* out = work.data();
    for (int32_t x = 0; x < width; ++x, out += 3) {
      out[0] = blue[x];
      out[1] = green[x];
      out[2] = red[x];
    }
    std::memcpy(line, work.data(), static_cast<size_t>(width) * 3);
  }
  return 1;
}

int CImgFunc::WordAlign(uint8_t* buffer, int32_t lines, int32_t newLineBytes, int32_t oldLineBytes) {
  // An equal or narrower new width leaves the buffer untouched and still returns 1.
  if (!buffer || lines < 0 || oldLineBytes < 0 || oldLineBytes >= newLineBytes) return 1;
  // From the last line to the first, so no line is overwritten before it moved.
  for (int32_t y = lines - 1; y >= 0; --y) {
    uint8_t* to = buffer + static_cast<size_t>(y) * newLineBytes;
    std::memmove(to, buffer + static_cast<size_t>(y) * oldLineBytes, static_cast<size_t>(oldLineBytes));
    std::memset(to + oldLineBytes, 0xFF, static_cast<size_t>(newLineBytes - oldLineBytes));
  }
  return 1;
}

int CImgFunc::Invert(uint8_t* buffer, int32_t bytes) {
  // A count of 0 or below changes nothing.
  for (int32_t i = 0; i < bytes; ++i) buffer[i] = static_cast<uint8_t>(~buffer[i]);
  return 1;
}
