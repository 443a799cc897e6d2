// The fixed 3-3-2 palette of 8-bit displays and the error diffusion that maps
// 24-bit rows onto it.
#pragma once

#include <cstdint>
#include <vector>

struct PaletteEntry {
  uint8_t blue, green, red, reserved;  // a Win32 RGBQUAD
};

// Entry i: red level i >> 5 and green level (i >> 2) & 7 of eight, blue i & 3 of four.
const PaletteEntry* Palette332();

// Maps the w pixels of the 24-bit row a (blue, green, red) to palette indices
// written over the start of a, passing a quarter of each error to the pixel
// below (row b, may be null: the errors are dropped) and half to the next one.
void DitherLine(int width, uint8_t* a, uint8_t* b);

// The 8-bit index rows (stride ((w + 3) / 4) * 4) of a bottom-up 24-bit
// picture with rows of ((3w + 3) / 4) * 4 bytes; empty for an empty picture.
std::vector<uint8_t> DitherTo332(const uint8_t* bits, int width, int height);
