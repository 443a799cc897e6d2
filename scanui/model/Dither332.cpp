/*
 * Builds the fixed 3-3-2 palette once and maps 24-bit rows onto its indices with error diffusion.
 * Each pixel's error goes half to the next pixel in the row and a quarter to the pixel below.
 * DitherTo332 keeps two row buffers, the current row and the one below, and swaps them after each
 * row so the diffused errors carry into the next pass.
 */
#include "Dither332.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Eight evenly spaced levels, rounded to whole numbers.
constexpr uint8_t kLevels8[8] = {0, 36, 73, 109, 146, 182, 219, 255};
constexpr uint8_t kLevels4[4] = {0, 85, 170, 255};

std::array<PaletteEntry, 256> MakePalette332() {
  std::array<PaletteEntry, 256> table{};
  for (int i = 0; i < 256; ++i) {
    // Bits 0-1 choose blue, bits 2-4 green and bits 5-7 red, so index 255 is white and index 0 is
    // black.
    table[i] = PaletteEntry{kLevels4[i & 3], kLevels8[(i >> 2) & 7], kLevels8[i >> 5], 0};
  }
  return table;
}

uint8_t AddClamped(uint8_t value, int error) {
  // The sum is taken as int so that a negative result is clamped to 0 instead of wrapping.
  return static_cast<uint8_t>(std::clamp(value + error, 0, 255));
}

}  // namespace

const PaletteEntry* Palette332() {
  static const std::array<PaletteEntry, 256> table = MakePalette332();
  return table.data();
}

void DitherLine(int width, uint8_t* a, uint8_t* b) {
  const PaletteEntry* palette = Palette332();
  for (int i = 0; i < width; ++i) {
    uint8_t* pixel = a + 3 * i;
    const int blue = pixel[0], green = pixel[1], red = pixel[2];
    // Red's top three bits land in bits 5-7 and green's in bits 2-4. Blue is rounded to the
    // nearest of four levels: 200 is 2 remainder 30, giving 2; 130 is 1 remainder 45, which rounds
    // up to 2.
    const int index = (red & 0xE0) + ((green >> 3) & 0x1C) + blue / 85 + (blue % 85 > 43 ? 1 : 0);
    // Index i is written at byte i, which is never past pixel i's own bytes, so the pixels still
    // to be read in this row are untouched.
    a[i] = static_cast<uint8_t>(index);
    // A right shift of a negative error rounds towards minus infinity.
    const int errors[3] = {(blue - palette[index].blue) >> 2, (green - palette[index].green) >> 2,
                           (red - palette[index].red) >> 2};
    for (int c = 0; c < 3; ++c) {
      if (b) b[3 * i + c] = AddClamped(b[3 * i + c], errors[c]);
      // The quarter error is doubled, giving the next pixel half of the error.
      if (i + 1 < width) pixel[3 + c] = AddClamped(pixel[3 + c], 2 * errors[c]);
    }
  }
}

std::vector<uint8_t> DitherTo332(const uint8_t* bits, int width, int height) {
  if (!bits || width <= 0 || height <= 0) return {};
  // Both strides round up to a multiple of 4 bytes: width 5 gives 16 source bytes and 8 output
  // bytes.
  const size_t sourceStride = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
  const size_t outputStride = (static_cast<size_t>(width) + 3) / 4 * 4;
  std::vector<uint8_t> output(outputStride * height);
  std::vector<uint8_t> a(bits, bits + sourceStride);
  std::vector<uint8_t> b(sourceStride);
  for (int r = 0; r < height; ++r) {
    const bool hasBelow = r + 1 < height;
    // The next source row is copied so that errors are added to the working copy, leaving bits
    // unchanged.
    if (hasBelow) std::memcpy(b.data(), bits + sourceStride * (r + 1), sourceStride);
    DitherLine(width, a.data(), hasBelow ? b.data() : nullptr);
    // Only the first outputStride bytes of the working row hold indices.
    std::memcpy(output.data() + outputStride * r, a.data(), outputStride);
    // The row below, now carrying its diffused errors, becomes the next row to map.
    a.swap(b);
  }
  return output;
}
