/*
 * Finds where the colour table and pixel rows of a packed DIB lie, and picks the bit depth and
 * colour table a picture is shown with. ChooseDisplayFormat uses RowStride to size the pixel
 * block.
 */
#include "DibLayout.h"

#include <algorithm>

uint16_t ColorCountForBits(uint16_t bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

uint32_t ColorTableEntries(const DibHeaderFields& header) {
  const uint32_t maximum = ColorCountForBits(header.bitCount);
  // A biClrUsed of 0, or one at or above the maximum, gives the full table: 8 bits with biClrUsed
  // 20 gives 20, with 300 gives 256; 24 bits always gives 0.
  return header.clrUsed != 0 && header.clrUsed < maximum ? header.clrUsed : maximum;
}

size_t PixelOffset(const DibHeaderFields& header) {
  if (header.size < 40) return 0;
  // The colour table follows a header of header.size bytes, and the pixels follow the table.
  // Example: a 40-byte header at 8 bits with a full table gives 40 + 4 × 256 = 1064.
  return header.size + 4 * static_cast<size_t>(ColorTableEntries(header));
}

uint32_t RowStride(int32_t width, uint16_t bitCount) {
  const uint64_t bits = static_cast<uint64_t>(std::max(width, 0)) * bitCount;
  // Rounds the bits up to whole 32-bit words. Example: width 10 at 24 bits is 240 bits, which is 8
  // words, or 32 bytes.
  return static_cast<uint32_t>((bits + 31) / 32 * 4);
}

DisplayFormat ChooseDisplayFormat(int width, int height, int colorCount, bool hasImageTable, bool display8Bit) {
  DisplayFormat format;
  // Counts from 1 to 16 get exactly that many table entries; 0 and anything above 16 get 256.
  format.tableEntries = colorCount == 0 || colorCount > 16 ? 256 : static_cast<uint32_t>(colorCount);
  if (colorCount == 0) {
    format.bitCount = 24;
    // On an 8-bit display, a 24-bit picture is dithered down to the 3-3-2 palette.
    if (display8Bit) {
      format.bitCount = 8;
      format.dithered = true;
      format.colorsUsed = 256;
      format.table = DisplayTable::Palette332;
    }
  } else if (colorCount == 2) {
    format.bitCount = 1;
    format.colorsUsed = 2;
    format.table = DisplayTable::BlackWhite;
  } else if (colorCount <= 16) {
    format.bitCount = 4;
    format.colorsUsed = 16;
    format.table = DisplayTable::Image;
  } else {
    format.bitCount = 8;
    format.colorsUsed = static_cast<uint32_t>(colorCount);
    // An 8-bit picture without its own table falls back to the 3-3-2 palette.
    format.table = hasImageTable ? DisplayTable::Image : DisplayTable::Palette332;
  }
  // A negative height counts as 0 rows.
  format.imageSize = RowStride(width, format.bitCount) * static_cast<uint32_t>(std::max(height, 0));
  return format;
}
