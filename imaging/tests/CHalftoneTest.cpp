/*
 * Tests CHalftone, which holds 12 built-in square threshold patterns plus one user slot and
 * converts lines of a source CDib in place into a lower-depth destination. Reset looks at the
 * source and sets up the destination: a gray 8-bit source gives 1 bit, and 24-bit and palette
 * sources give 4-bit pixels with one bit per colour channel. Convert compares values with the
 * pattern cells, and the pattern row carries on from one call to the next until the next Reset.
 * Names, ids and pattern cells are also reachable through static lookups.
 */
#include "CHalftone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Gray 8-bit source of the given width with one value on every line.
struct GraySource {
  // Height comes before width in NewPixelBmp, and no buffer is made; Block returns lines of padded
  // length all set to one value.
  GraySource(int32_t width, int32_t height) { EXPECT_EQ(dib.NewPixelBmp(8, height, width, 300, 300), 1); }
  std::vector<uint8_t> Block(uint8_t value, int32_t lines) const {
    return std::vector<uint8_t>(static_cast<size_t>(lines) * dib.GetLineByte(), value);
  }
  CDib dib;
};

}  // namespace

TEST(CHalftone, BuiltInPatterns) {
  struct Case {
    const char* name;
    int16_t size;
    int sum;
    uint8_t first, last;
  } cases[] = {
      {"Checkerboard", 8, 7921, 244, 229}, {"Honeycomb", 8, 8104, 242, 242}, {"Dark Mesh", 6, 4637, 52, 109},
      {"Light Mesh", 6, 4575, 69, 14},     {"Diamond", 5, 3079, 125, 227},   {"Ripple", 5, 3073, 57, 212},
      {"Short Block", 4, 2011, 242, 138},  {"Tall Block", 4, 1884, 165, 85}, {"Diagonal", 4, 1857, 156, 76},
      {"Needlepoint", 3, 1227, 199, 104},  {"Stripe", 2, 476, 36, 240},      {"Speckle", 2, 532, 228, 160},
  };
  EXPECT_EQ(CHalftone::Count, 12);
  EXPECT_EQ(sizeof CHalftone::Patterns, 339u);
  // Each id loads a size x size block of cells into a 64-byte array; the sum and the first and
  // last cells pin every pattern, and name and id must map both ways.
  for (int id = 0; id < 12; ++id) {
    const Case& c = cases[id];
    uint8_t cells[64];
    int16_t size = 0;
    ASSERT_EQ(CHalftone::LoadPattern(id, cells, size), 1);
    ASSERT_EQ(size, c.size) << c.name;
    EXPECT_EQ(std::accumulate(cells, cells + size * size, 0), c.sum) << c.name;
    EXPECT_EQ(cells[0], c.first) << c.name;
    EXPECT_EQ(cells[size * size - 1], c.last) << c.name;
    char name[16];
    ASSERT_EQ(CHalftone::GetPatternName(id, name), 1);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(CHalftone::GetPatternID(c.name), id);
  }
}

TEST(CHalftone, NamesAndIds) {
  char list[120];
  // Names lie back to back, each ended by 0, with one more 0 closing the 120-byte list.
  EXPECT_EQ(CHalftone::EnumPattern(list), 12);
  EXPECT_EQ(std::memcmp(list, CHalftone::PatternNames, 120), 0);
  EXPECT_EQ(list[118], 0);
  EXPECT_EQ(list[119], 0);
  // Lookup ignores case but must match the whole name; null and unknown names give -1, a bad id
  // empties the name buffer and returns 0, and the user id is 12, one past the built-ins.
  EXPECT_EQ(CHalftone::GetPatternID("sHORT bLOCK"), 6);
  EXPECT_EQ(CHalftone::GetPatternID("Short"), -1);
  EXPECT_EQ(CHalftone::GetPatternID(nullptr), -1);
  char name[16] = "x";
  EXPECT_EQ(CHalftone::GetPatternName(12, name), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(CHalftone::GetPatternName(-1, name), 0);
  EXPECT_EQ(CHalftone::GetUserdefID(), 12);
}

TEST(CHalftone, SetPatternKeepsTheUserPattern) {
  CHalftone fresh;
  // Id 12 is accepted before any user cells exist, and GetPattern then reports size 0.
  EXPECT_EQ(fresh.SetPattern(12), 1);
  EXPECT_EQ(fresh.GetPattern(nullptr), 0);

  CHalftone halftone;
  const uint8_t user[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Setting cells makes the user slot current; choosing id 12 later brings the same cells back,
  // and GetPattern returns the side length.
  ASSERT_EQ(halftone.SetPattern(user, 4), 1);
  EXPECT_EQ(halftone.GetPatternID(), 12);
  ASSERT_EQ(halftone.SetPattern(12), 1);
  uint8_t out[64];
  ASSERT_EQ(halftone.GetPattern(out), 4);
  EXPECT_EQ(std::memcmp(out, user, 16), 0);

  ASSERT_EQ(halftone.SetPattern("Stripe"), 1);
  EXPECT_EQ(halftone.GetPatternID(), 10);
  // A failed name or id keeps the pattern already chosen; GetPattern with null returns only the
  // side, 2 for Stripe.
  EXPECT_EQ(halftone.SetPattern("Nothing"), 0);
  EXPECT_EQ(halftone.SetPattern(13), 0);
  EXPECT_EQ(halftone.SetPattern(-1), 0);
  EXPECT_EQ(halftone.GetPatternID(), 10);
  EXPECT_EQ(halftone.GetPattern(nullptr), 2);
}

TEST(CHalftone, UserPatternSizeIsLimitedToTheStore) {
  CHalftone halftone;
  ASSERT_EQ(halftone.SetPattern(int{3}), 1);
  std::vector<uint8_t> cells(81, 7);
  // The store holds at most 8 x 8 cells, so side 9 (81 cells) is refused along with 0 and negative
  // sides, and the id stays 3.
  EXPECT_EQ(halftone.SetPattern(cells.data(), 9), 0);
  EXPECT_EQ(halftone.SetPattern(cells.data(), 0), 0);
  EXPECT_EQ(halftone.SetPattern(cells.data(), -2), 0);
  EXPECT_EQ(halftone.GetPatternID(), 3);
  EXPECT_EQ(halftone.SetPattern(cells.data(), 8), 1);
  EXPECT_EQ(halftone.SetPattern(cells.data(), 1), 1);
}

TEST(CHalftone, StripeRowsCarryAcrossBlocks) {
  GraySource source(8, 3);
  CDib destination;
  CHalftone halftone;
  ASSERT_EQ(halftone.SetPattern("Stripe"), 1);
  // An 8-bit gray source makes a 1-bit destination of the same width.
  ASSERT_EQ(halftone.Reset(&source.dib, &destination), 1);
  EXPECT_EQ(destination.GetNBit(), 1);
  std::vector<uint8_t> lines;
  // One line per Convert call: the pattern row advances across calls, so rows 0, 1, 0 are used.
  for (int k = 0; k < 3; ++k) {
    std::vector<uint8_t> block = source.Block(38, 1);
    ASSERT_EQ(halftone.Convert(block.data(), 1), 4);
    lines.push_back(block[0]);
  }
  // Rows 36 160 / 40 240: 38 is above 36 only.
  EXPECT_EQ(lines, (std::vector<uint8_t>{0xAA, 0x00, 0xAA}));

  // Reset restarts at pattern row 0, and one 3-line block gives the same rows as three 1-line
  // blocks; each destination line pads to 4 bytes.
  ASSERT_EQ(halftone.Reset(&source.dib, &destination), 1);
  std::vector<uint8_t> block = source.Block(38, 3);
  ASSERT_EQ(halftone.Convert(block.data(), 3), 4);
  EXPECT_EQ(block[0], 0xAA);
  EXPECT_EQ(block[4], 0x00);
  EXPECT_EQ(block[8], 0xAA);
}

TEST(CHalftone, GrayWidthRoundsDownToBytes) {
  GraySource source(13, 1);
  CDib destination;
  CHalftone halftone;
  ASSERT_EQ(halftone.SetPattern(int{0}), 1);
  ASSERT_EQ(halftone.Reset(&source.dib, &destination), 1);
  // 13 gray pixels give 8 destination pixels, one whole byte padded to 4, with a 2-entry table.
  EXPECT_EQ(destination.GetWidth(), 8);
  EXPECT_EQ(destination.GetLineByte(), 4);
  EXPECT_EQ(destination.GetClrUsed(), 2u);
}

TEST(CHalftone, ColourPixelsGiveEightColours) {
  CDib source, destination;
  ASSERT_EQ(source.NewPixelBmp(24, 1, 3, 300, 300), 1);
  CHalftone halftone;
  const uint8_t threshold = 100;
  // A 1 x 1 pattern of 100 gives every channel the same threshold.
  ASSERT_EQ(halftone.SetPattern(&threshold, 1), 1);
  ASSERT_EQ(halftone.Reset(&source, &destination), 1);
  EXPECT_EQ(destination.GetNBit(), 4);
  // Three 24-bit pixels give 2 four-bit pixels: the width rounds down to whole bytes and the third
  // pixel is dropped.
  EXPECT_EQ(destination.GetWidth(), 2);
  // Blue 200, green 10, red 255 -> bits 0 and 2; then blue 0, green 101, red 0 -> bit 1.
  std::vector<uint8_t> line = {200, 10, 255, 0, 101, 0, 9, 9, 9, 0, 0, 0};
  ASSERT_EQ(halftone.Convert(line.data(), 1), 4);
  // Bits 0 and 2 give 5 in the high nibble, and bit 1 gives 2 in the low one.
  EXPECT_EQ(line[0], 0x52);
}

TEST(CHalftone, PalettePicturesUseTheirColourTable) {
  BmpRgbQuad table[256] = {};  // enough for either depth
  table[1] = {255, 0, 0, 0};    // blue
  table[2] = {0, 0, 255, 0};    // red
  table[3] = {255, 255, 255, 0};
  const uint8_t threshold = 128;
  struct Case {
    uint16_t bits;
    std::vector<uint8_t> line;
  } cases[] = {{4, {0x12, 0x30, 0, 0}}, {8, {1, 2, 3, 0}}};
  for (const Case& c : cases) {
    CDib source, destination;
    // The same pixels 1, 2, 3, 0, packed in 4-bit pairs or 8-bit bytes, go through the table to
    // blue, red, white and black, which come out as nibbles 1, 4, 7 and 0.
    ASSERT_EQ(source.NewPixelBmp(c.bits, 1, 4, 300, 300, table), 1);
    CHalftone halftone;
    ASSERT_EQ(halftone.SetPattern(&threshold, 1), 1);
    ASSERT_EQ(halftone.Reset(&source, &destination), 1);
    std::vector<uint8_t> line = c.line;
    ASSERT_EQ(halftone.Convert(line.data(), 1), 4);
    EXPECT_EQ(line[0], 0x14) << c.bits;  // blue, red
    EXPECT_EQ(line[1], 0x70) << c.bits;  // white, black
  }
}

TEST(CHalftone, UnsupportedSourcesAndMissingPattern) {
  CDib source, destination;
  std::vector<uint8_t> line(8, 0x5A);
  CHalftone halftone;
  ASSERT_EQ(source.NewPixelBmp(8, 1, 8, 300, 300), 1);
  ASSERT_EQ(halftone.Reset(&source, &destination), 1);
  // Convert fails without a pattern and for 1-, 16- and 32-bit sources even though Reset accepts
  // them, and the line stays untouched.
  EXPECT_EQ(halftone.Convert(line.data(), 1), 0);  // no pattern loaded
  ASSERT_EQ(halftone.SetPattern(int{10}), 1);
  for (uint16_t bits : {1, 16, 32}) {
    ASSERT_EQ(source.NewPixelBmp(bits, 1, 2, 300, 300), 1);
    ASSERT_EQ(halftone.Reset(&source, &destination), 1);
    EXPECT_EQ(halftone.Convert(line.data(), 1), 0) << bits;
  }
  EXPECT_EQ(line, std::vector<uint8_t>(8, 0x5A));
}
