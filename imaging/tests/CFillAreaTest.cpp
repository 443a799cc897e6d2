#include "CFillArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint8_t D = 10;   // dark
constexpr uint8_t L = 200;  // light

// Builds a block of lines of the picture's padded width from pixel values
// (one value a pixel; 24-bit pixels get it in all three bytes).
std::vector<uint8_t> Block(const CDib& dib, const std::vector<std::vector<uint8_t>>& lines) {
  const int32_t stride = dib.GetLineByte();
  const int bytes = dib.GetNBit() / 8;
  std::vector<uint8_t> block(lines.size() * stride, 0xEE);
  for (size_t y = 0; y < lines.size(); ++y) {
    for (size_t x = 0; x < lines[y].size(); ++x) {
      for (int c = 0; c < bytes; ++c) block[y * stride + x * bytes + c] = lines[y][x];
    }
  }
  return block;
}

// The first byte of every pixel of a line.
std::vector<uint8_t> Line(const CDib& dib, const std::vector<uint8_t>& block, int y) {
  const int bytes = dib.GetNBit() / 8;
  std::vector<uint8_t> out;
  for (int32_t x = 0; x < dib.GetWidth(); ++x) out.push_back(block[y * dib.GetLineByte() + x * bytes]);
  return out;
}

}  // namespace

TEST(CFillArea, TwentyFourBitEdgesWhitenLinesAbove) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(24, 6, 10, 300, 300), 1);
  std::vector<std::vector<uint8_t>> lines(6, std::vector<uint8_t>(10, L));
  for (auto& line : lines) line[0] = line[9] = D;  // every line: one dark pixel at each end
  lines[5] = {D, D, D, D, D, L, L, L, L, L};       // the last: five dark on the left
  std::vector<uint8_t> block = Block(dib, lines);
  CFillArea fill;
  ASSERT_EQ(fill.Reset(&dib, 3, 5, 40), 1);
  ASSERT_EQ(fill.FillDarkEdge(block.data(), 6), 1);
  EXPECT_EQ(Line(dib, block, 0), (std::vector<uint8_t>{255, L, L, L, L, L, L, L, L, 255}));
  // Line 5's five dark pixels are whitened in 5 lines in all: its own and
  // the 4 above it. Its right end starts on light pixels.
  for (int y = 1; y <= 4; ++y) {
    EXPECT_EQ(Line(dib, block, y), (std::vector<uint8_t>{255, 255, 255, 255, 255, L, L, L, L, 255})) << y;
  }
  EXPECT_EQ(Line(dib, block, 5), (std::vector<uint8_t>{255, 255, 255, 255, 255, L, L, L, L, L}));
  EXPECT_EQ(block[dib.GetLineByte() - 1], 0xEE);  // padding untouched
  // All three bytes must be dark: a pixel with a light red byte stays.
  std::vector<uint8_t> line = Block(dib, {{D, L, L, L, L, L, L, L, L, L}});
  line[2] = L;
  ASSERT_EQ(fill.FillDarkEdge(line.data(), 1), 1);
  EXPECT_EQ(line[0], D);
}

TEST(CFillArea, LightRunsStopEachEnd) {
  // Alternating dark and light: a gray end stops after 3 light pixels in
  // all; a 24-bit end restarts its count at each dark pixel and walks on.
  const std::vector<uint8_t> pattern = {D, L, D, L, D, L, D, L, D, L, D, L};
  struct Case {
    uint16_t bits;
    std::vector<uint8_t> expected;
  } cases[] = {
      {8, {255, L, 255, L, 255, L, D, L, 255, L, 255, L}},
      {24, {255, L, 255, L, 255, L, 255, L, 255, L, 255, L}},
  };
  for (const Case& c : cases) {
    CDib dib;
    ASSERT_EQ(dib.NewPixelBmp(c.bits, 1, 12, 300, 300), 1);
    std::vector<uint8_t> block = Block(dib, {pattern});
    CFillArea fill;
    ASSERT_EQ(fill.Reset(&dib, 3, 5, 40), 1);
    ASSERT_EQ(fill.FillDarkEdge(block.data(), 1), 1);
    EXPECT_EQ(Line(dib, block, 0), c.expected) << c.bits;
  }
}

TEST(CFillArea, OneBitLinesSetDarkBitsFromBothEnds) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(1, 2, 20, 300, 300), 1);
  // 20 pixels in 3 bytes: the right end starts at the last byte's lowest bit.
  std::vector<uint8_t> block = {0x0F, 0xFF, 0xF0, 0xEE, 0x00, 0x00, 0x00, 0xEE};
  CFillArea fill;
  ASSERT_EQ(fill.Reset(&dib, 3, 5, 40), 1);
  ASSERT_EQ(fill.FillDarkEdge(block.data(), 2), 1);
  EXPECT_EQ(block, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xEE, 0xFF, 0xFF, 0xFF, 0xEE}));
}

TEST(CFillArea, OtherPicturesAreRefused) {
  CDib dib;
  BmpRgbQuad colours[256] = {};
  colours[1] = {1, 2, 3, 0};
  ASSERT_EQ(dib.NewPixelBmp(8, 1, 4, 300, 300, colours), 1);
  std::vector<uint8_t> block(4, 0);
  CFillArea fill;
  ASSERT_EQ(fill.Reset(&dib, 3, 5, 40), 1);
  EXPECT_EQ(fill.FillDarkEdge(block.data(), 1), 0);
  for (uint16_t bits : {4, 16, 32}) {
    ASSERT_EQ(dib.NewPixelBmp(bits, 1, 4, 300, 300), 1);
    EXPECT_EQ(fill.FillDarkEdge(block.data(), 1), 0) << bits;
  }
  EXPECT_EQ(block, std::vector<uint8_t>(4, 0));
}
