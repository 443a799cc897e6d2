#include "CImgFunc.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CImgFunc, PlanesBecomeBlueGreenRedPixels) {
  // Two lines of 2 pixels: planes R R G G B B, padded to 8 bytes.
  std::vector<uint8_t> block = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
  ASSERT_EQ(CImgFunc::RGBLine2BRGByte(block.data(), 2, 8, 2), 1);
  EXPECT_EQ(block, (std::vector<uint8_t>{5, 3, 1, 6, 4, 2, 0xEE, 0xEE, 11, 9, 7, 12, 10, 8, 0xEE, 0xEE}));
  EXPECT_EQ(CImgFunc::RGBLine2BRGByte(block.data(), 2, 8, 3), 0);  // 9 bytes do not fit a line of 8
}

TEST(CImgFunc, WordAlignWidensLinesInPlace) {
  std::vector<uint8_t> block = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(CImgFunc::WordAlign(block.data(), 2, 6, 3), 1);
  EXPECT_EQ(block, (std::vector<uint8_t>{1, 2, 3, 0xFF, 0xFF, 0xFF, 4, 5, 6, 0xFF, 0xFF, 0xFF}));
  const std::vector<uint8_t> before = block;
  ASSERT_EQ(CImgFunc::WordAlign(block.data(), 2, 3, 6), 1);  // narrower: nothing
  EXPECT_EQ(block, before);
}

TEST(CImgFunc, Invert) {
  std::vector<uint8_t> bytes = {0, 0x0F, 0xFF};
  ASSERT_EQ(CImgFunc::Invert(bytes.data(), 2), 1);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0xF0, 0xFF}));
}
