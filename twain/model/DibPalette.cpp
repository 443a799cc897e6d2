/*
 * Gray palettes for the source's bitmaps, sized by PaletteBytes from the bit count.
 */
#include "DibPalette.h"

#include "BmpRecords.h"

#include <cstring>

uint32_t PaletteBytes(int bitCount) { return bitCount == 8 ? 1024 : bitCount == 1 ? 8 : 0; }

void FillPalette(uint8_t* palette, int bitCount) {
  const int entries = static_cast<int>(PaletteBytes(bitCount) / sizeof(BmpRgbQuad));
  for (int i = 0; i < entries; ++i) {
    // With two entries, i * 255 gives 0 then 255 (black, white); with 256 entries, entry i is gray
    // level i.
    const uint8_t level = static_cast<uint8_t>(entries == 2 ? i * 255 : i);
    const BmpRgbQuad quad{level, level, level, 0};
    std::memcpy(palette + i * sizeof quad, &quad, sizeof quad);
  }
}
