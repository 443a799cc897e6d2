#include "Dither332.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DitherCase {
  const char* name;
  uint8_t blue, green, red;
  uint8_t index;
  int below[3];  // errors passed to the pixel below, blue green red
};

TEST(DitherLine, MapsPixelAndPassesTheErrors) {
  const DitherCase cases[] = {
      {"white", 255, 255, 255, 255, {0, 0, 0}},
      {"black", 0, 0, 0, 0, {0, 0, 0}},
      {"blue 128 stays on level 1", 128, 0, 0, 1, {10, 0, 0}},
      {"blue 129 goes to level 2", 129, 0, 0, 2, {-11, 0, 0}},
      {"grey 100", 100, 100, 100, 109, {3, -3, -3}},
  };
  for (const DitherCase& c : cases) {
    // Two pixels, the second mid-grey, and a mid-grey row below.
    std::vector<uint8_t> a = {c.blue, c.green, c.red, 128, 128, 128};
    std::vector<uint8_t> b(6, 128);
    DitherLine(1, a.data(), b.data());
    EXPECT_EQ(a[0], c.index) << c.name;
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(b[ch], 128 + c.below[ch]) << c.name << " channel " << ch;
      EXPECT_EQ(b[3 + ch], 128) << c.name << " the pixel below the next one is left alone";
    }
    // With width 1 the pixel is the last one: nothing passes right.
    EXPECT_EQ(a[3], 128) << c.name;
  }
}

TEST(DitherLine, PassesTwiceTheErrorRightAndClamps) {
  // Grey 100: errors +3 blue, -3 green and red, doubled to the next pixel;
  // the next pixel (blue 254, green 1, red 2) clamps at both ends.
  std::vector<uint8_t> a = {100, 100, 100, 254, 1, 2};
  std::vector<uint8_t> b = {254, 1, 2, 0, 0, 0};
  DitherLine(2, a.data(), b.data());
  EXPECT_EQ(b[0], 255);  // 254 + 3 clamped
  EXPECT_EQ(b[1], 0);    // 1 - 3 clamped
  EXPECT_EQ(b[2], 0);
  // The second pixel became (255, 0, 0) before it was mapped: pure blue, index 3.
  EXPECT_EQ(a[1], 3);
}

TEST(DitherLine, NullRowBelowDropsTheErrors) {
  std::vector<uint8_t> a = {100, 100, 100};
  DitherLine(1, a.data(), nullptr);
  EXPECT_EQ(a[0], 109);
}

TEST(Palette332, LevelsOfRedGreenBlue) {
  const PaletteEntry* palette = Palette332();
  EXPECT_EQ(palette[109].red, 109);
  EXPECT_EQ(palette[109].green, 109);
  EXPECT_EQ(palette[109].blue, 85);
  EXPECT_EQ(palette[255].red + palette[255].green + palette[255].blue, 3 * 255);
  EXPECT_EQ(palette[0xE0].red, 255);
  EXPECT_EQ(palette[0xE0].green, 0);
  EXPECT_EQ(palette[0x1C].green, 255);
}

TEST(DitherTo332, RowsOfEachHeight) {
  // Width 5: source stride 16, output stride 8. Each row's first pixel is
  // white; the rest black, so no error reaches a neighbour.
  for (int height : {1, 2, 3}) {
    std::vector<uint8_t> source(16 * height, 0);
    for (int r = 0; r < height; ++r) source[16 * r] = source[16 * r + 1] = source[16 * r + 2] = 255;
    const std::vector<uint8_t> out = DitherTo332(source.data(), 5, height);
    ASSERT_EQ(out.size(), 8u * height) << height;
    for (int r = 0; r < height; ++r) {
      EXPECT_EQ(out[8 * r], 255) << "height " << height << " row " << r;
      for (int i = 1; i < 8; ++i) EXPECT_EQ(out[8 * r + i], 0) << "height " << height << " row " << r << " byte " << i;
    }
  }
}

TEST(DitherTo332, ErrorsReachTheRowAbove) {
  // Bottom-up rows: the error of row 0's grey 100 pixel reaches row 1.
  std::vector<uint8_t> source(16 * 2, 0);
  source[0] = source[1] = source[2] = 100;
  source[16] = 41;  // row 1, blue 41: a remainder of 43 or less stays on level 0
  const std::vector<uint8_t> alone = DitherTo332(source.data() + 16, 5, 1);
  const std::vector<uint8_t> out = DitherTo332(source.data(), 5, 2);
  EXPECT_EQ(alone[0], 0);
  EXPECT_EQ(out[8], 1) << "blue 41 + 3 passes the edge";
  EXPECT_TRUE(DitherTo332(nullptr, 5, 2).empty());
  EXPECT_TRUE(DitherTo332(source.data(), 0, 2).empty());
}

}  // namespace
