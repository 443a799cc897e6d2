// The palettes of the source's bitmaps: 256 grays for 8 bits, black and white
// for 1 bit, none otherwise.
#pragma once

#include <cstdint>

uint32_t PaletteBytes(int bitCount);
void FillPalette(uint8_t* palette, int bitCount);
