/*
 * Checks the bitmap layout helpers: the colour table size from the bit count and clrUsed, and the
 * pixel offset behind a 40-byte header and its table. It also covers the row stride padded to four
 * bytes and the format chosen to show an image on an 8-bit or deeper display.
 */
#include "DibLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(DibLayout, ColourTableHonoursClrUsed) {
  struct Case {
    uint16_t bits;
    uint32_t clrUsed;
    uint32_t entries;
    size_t offset;
  } cases[] = {
      {8, 0, 256, 40 + 1024}, {8, 16, 16, 40 + 64}, {8, 300, 256, 40 + 1024}, {4, 0, 16, 104},
      {4, 2, 2, 48},          {1, 0, 2, 48},        {24, 0, 0, 40},           {24, 5, 0, 40},
  };
  // Images of up to 8 bits have clrUsed table entries, or 2^bits when clrUsed is 0 or too large
  // (300 becomes 256); 24-bit images have no table. The offset adds four bytes per entry: 40 + 16
  // × 4 = 104.
  for (const Case& c : cases) {
    DibHeaderFields header;
    header.bitCount = c.bits;
    header.clrUsed = c.clrUsed;
    EXPECT_EQ(ColorTableEntries(header), c.entries) << c.bits << "/" << c.clrUsed;
    EXPECT_EQ(PixelOffset(header), c.offset) << c.bits << "/" << c.clrUsed;
  }
  DibHeaderFields tooSmall;
  // A header size of 12 makes PixelOffset return 0.
  tooSmall.size = 12;
  EXPECT_EQ(PixelOffset(tooSmall), 0u);
}

TEST(DibLayout, RowStride) {
  // Rows round up to whole 4-byte words: 5 pixels × 24 bits = 15 bytes → 16, and 33 one-bit pixels
  // = 5 bytes → 8; a negative width gives 0.
  EXPECT_EQ(RowStride(5, 24), 16u);
  EXPECT_EQ(RowStride(5, 8), 8u);
  EXPECT_EQ(RowStride(9, 1), 4u);
  EXPECT_EQ(RowStride(33, 1), 8u);
  EXPECT_EQ(RowStride(3, 4), 4u);
  EXPECT_EQ(RowStride(-3, 8), 0u);
}

TEST(DibLayout, DisplayFormatByColourCountAndDisplay) {
  struct Case {
    int colors;
    bool table;
    bool display8;
    uint16_t bits;
    uint32_t used;
    uint32_t entries;
    DisplayTable source;
    bool dithered;
  } cases[] = {
      {0, false, true, 8, 256, 256, DisplayTable::Palette332, true},
      {0, false, false, 24, 0, 256, DisplayTable::None, false},
      {2, true, true, 1, 2, 2, DisplayTable::BlackWhite, false},
      {2, true, false, 1, 2, 2, DisplayTable::BlackWhite, false},
      {16, true, true, 4, 16, 16, DisplayTable::Image, false},
      {16, true, false, 4, 16, 16, DisplayTable::Image, false},
      {256, true, true, 8, 256, 256, DisplayTable::Image, false},
      {256, false, false, 8, 256, 256, DisplayTable::Palette332, false},
  };
  for (const Case& c : cases) {
    // For a 5 × 3 image with no table, an 8-bit display gets a dithered 3-3-2 palette image and a
    // deeper display gets 24 bits. Two colours become 1-bit black and white on either display, and
    // an image's own table keeps its own depth.
    const DisplayFormat f = ChooseDisplayFormat(5, 3, c.colors, c.table, c.display8);
    const std::string name = std::to_string(c.colors) + (c.display8 ? " on 8 bits" : " on more");
    EXPECT_EQ(f.bitCount, c.bits) << name;
    EXPECT_EQ(f.colorsUsed, c.used) << name;
    EXPECT_EQ(f.tableEntries, c.entries) << name;
    EXPECT_EQ(f.table, c.source) << name;
    EXPECT_EQ(f.dithered, c.dithered) << name;
    EXPECT_EQ(f.imageSize, RowStride(5, c.bits) * 3) << name;
  }
}

}  // namespace
