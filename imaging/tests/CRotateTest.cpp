/*
 * Checks CRotate's static flips (horizontal at each bit count, vertical, and the red-blue byte
 * swap) and its rotation stage. Reset sizes the destination from a source and an angle of at most
 * 60 degrees either way, and sets the carry lines. Rotate passes blocks through, and CalcSrcBNLine
 * plans source lines from the carry.
 */
#include "CRotate.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CRotate, HorizontalFlipsOfEveryBitCount) {
  struct Case {
    uint16_t bits;
    std::vector<uint8_t> line, mirrored;
  } cases[] = {
      {1, {0x01}, {0x80}},
      {1, {0x80, 0x03}, {0xC0, 0x01}},
      {4, {0x12, 0x34}, {0x43, 0x21}},
      {8, {1, 2, 3}, {3, 2, 1}},
      {16, {1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}},
      {24, {1, 2, 3, 4, 5, 6}, {4, 5, 6, 1, 2, 3}},
      {32, {1, 2, 3, 4, 5, 6, 7, 8}, {5, 6, 7, 8, 1, 2, 3, 4}},
      {2, {1, 2}, {1, 2}},  // unknown bit counts are left alone
  };
  for (const Case& c : cases) {
    // Two lines of stride 8, the spare bytes of each marked.
    const int32_t n = static_cast<int32_t>(c.line.size());
    std::vector<uint8_t> buffer(16, 0xEE);
    std::copy(c.line.begin(), c.line.end(), buffer.begin());
    std::copy(c.line.begin(), c.line.end(), buffer.begin() + 8);
    EXPECT_EQ(CRotate::HFlip(buffer.data(), c.bits, 2, 8, n), 1);
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 8 * y, buffer.begin() + 8 * y + n), c.mirrored)
          << c.bits << " bits, line " << y;
      // Byte 7 lies past the line's bytes whenever n is below 8, and must keep its marker.
      EXPECT_EQ(buffer[8 * y + 7], n < 8 ? 0xEE : buffer[8 * y + 7]);
    }
  }
}

TEST(CRotate, VerticalFlipAndRedBlueSwap) {
  std::vector<uint8_t> lines = {1, 1, 2, 2, 3, 3};
  EXPECT_EQ(CRotate::VFlip(lines.data(), 3, 2), 1);
  EXPECT_EQ(lines, (std::vector<uint8_t>{3, 3, 2, 2, 1, 1}));
  EXPECT_EQ(CRotate::VFlip(lines.data(), 1, 2), 1);
  EXPECT_EQ(lines, (std::vector<uint8_t>{3, 3, 2, 2, 1, 1}));

  std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
  // Bytes 0 and 2 of each 3-byte pixel trade places in both lines, and each line's two padding
  // bytes are kept.
  EXPECT_EQ(CRotate::RBFlip(pixels.data(), 2, 8, 2), 1);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 0xEE, 0xEE, 9, 8, 7, 12, 11, 10, 0xEE, 0xEE}));
}

TEST(CRotate, ResetLimitsAndDestination) {
  CDib source;
  ASSERT_EQ(source.NewPixelBmp(24, 200, 100, 300, 150), 1);
  struct Case {
    double angle;
    int result;
    int32_t width, height, carry;
  } cases[] = {
      {0, 1, 100, 200, 0},        {60, 1, 225, 186, 86},    {-60, 1, 225, 186, 86},
      {30, 1, 188, 222, 49},      {60.0001, 0, -1, -1, 0},  {-60.0001, 0, -1, -1, 0},
  };
  // The carry is the source width times the sine of the angle, truncated, so 100 x sin 60 gives
  // 86. At 30 degrees it gives 49, because the double sine of 30 degrees lies just below one half.
  // A refused angle leaves carry 0.
  for (const Case& c : cases) {
    CRotate rotate;
    CDib destination;
    EXPECT_EQ(rotate.Reset(&source, &destination, c.angle), c.result) << c.angle;
    EXPECT_EQ(rotate.GetCarryLines(), c.carry) << c.angle;
    if (c.result == 0) continue;
    EXPECT_EQ(destination.GetWidth(), c.width) << c.angle;
    EXPECT_EQ(destination.GetHeight(), c.height) << c.angle;
    EXPECT_EQ(destination.GetNBit(), 24);
    uint16_t x = 0, y = 0;
    destination.GetDPI(&x, &y);
    // The destination keeps the source's 300 by 150 dpi.
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 150);
  }
}

TEST(CRotate, StagePassesBlocksThrough) {
  CDib source, destination;
  ASSERT_EQ(source.NewPixelBmp(8, 10, 4, 300, 300), 1);
  CRotate rotate;
  ASSERT_EQ(rotate.Reset(&source, &destination, 0), 1);
  std::vector<uint8_t> block = {1, 2, 3, 4, 5, 6, 7, 8};
  // At 0 degrees Rotate returns the 2 lines unchanged.
  EXPECT_EQ(rotate.Rotate(block.data(), 2), 2);
  EXPECT_EQ(block, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(rotate.CalcSrcBNLine(5), 0);  // no carry at 0 degrees

  ASSERT_EQ(rotate.Reset(&source, &destination, 30), 1);
  EXPECT_EQ(rotate.GetCarryLines(), 1);  // trunc(4 x sin 30)
  EXPECT_EQ(rotate.CalcSrcBNLine(5), 5);  // trunc(1 + 5 x cos 30)
  EXPECT_EQ(rotate.CalcSrcBNLine(50), 9); // at most the 10 lines of the source
  // A failed Reset drops the carry.
  EXPECT_EQ(rotate.Reset(&source, &destination, 90), 0);
  EXPECT_EQ(rotate.CalcSrcBNLine(5), 0);
}
