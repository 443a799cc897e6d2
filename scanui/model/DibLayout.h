// Where the parts of a packed DIB lie, and which header, colour table and
// pixel format a picture is shown with.
#pragma once

#include <cstddef>
#include <cstdint>

// The fields of a bitmap information header that the layout depends on.
struct DibHeaderFields {
  uint32_t size = 40;
  int32_t width = 0, height = 0;
  uint16_t bitCount = 0;
  uint32_t clrUsed = 0;
};

// 2, 16 or 256 for 1, 4 or 8 bits per pixel, else 0 (no colour table).
uint16_t ColorCountForBits(uint16_t bitCount);

// The entries the colour table really holds: a non-zero biClrUsed below the
// bit count's maximum shortens it.
uint32_t ColorTableEntries(const DibHeaderFields& header);

// Offset of the pixel rows from the header's start; 0 for a header too small
// to be one.
size_t PixelOffset(const DibHeaderFields& header);

// Bytes of one pixel row, padded to 4.
uint32_t RowStride(int32_t width, uint16_t bitCount);

enum class DisplayTable { None, BlackWhite, Image, Palette332 };

struct DisplayFormat {
  uint16_t bitCount = 0;
  uint32_t colorsUsed = 0;
  uint32_t tableEntries = 0;  // entries allocated behind the display header
  DisplayTable table = DisplayTable::None;
  bool dithered = false;
  uint32_t imageSize = 0;
};

// How a picture with colorCount colours (0, 2, 16 or 256; 0 for 24-bit) is
// shown on an 8-bit display or another one.
DisplayFormat ChooseDisplayFormat(int width, int height, int colorCount, bool hasImageTable, bool display8Bit);
