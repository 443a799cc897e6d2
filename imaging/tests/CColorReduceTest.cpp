/*
 * Tests the static pixel readers of CColorReduce and its four reductions. A Reset4 call checks the
 * source CDib and sets the destination CDib's depth, width and table. Convert then rewrites a
 * block of source lines in place into destination lines at the destination's stride. A Reset that
 * returns 0 leaves Convert refusing, with the block untouched.
 */
#include "CColorReduce.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

std::vector<uint8_t> Bgr(std::initializer_list<std::array<uint8_t, 3>> pixels, size_t padded) {
  std::vector<uint8_t> line;
  for (const auto& p : pixels) line.insert(line.end(), p.begin(), p.end());
  // Padding is filled with 0xEE so that bytes Convert must leave alone stay recognisable.
  line.resize(padded, 0xEE);
  return line;
}

}  // namespace

TEST(CColorReduce, GrayValueOfEachChannel) {
  // Luminance truncates 0.17697 red + 0.81240 green + 0.01063 blue: for blue 10, green 20, red 30
  // that is 21.66, giving 21. The mean truncates too, 254.33 to 254, and channels 5 and -1 give 0.
  struct Case {
    std::array<uint8_t, 3> bgr;
    int16_t channel;
    uint8_t gray;
  } cases[] = {
      {{0, 0, 255}, CColorReduce::kLuminance, 45},  // trunc(255 x 0.17697)
      {{0, 0, 255}, CColorReduce::kRed, 255},
      {{0, 0, 255}, CColorReduce::kGreen, 0},
      {{0, 0, 255}, CColorReduce::kMean, 85},
      {{10, 20, 30}, CColorReduce::kBlue, 10},
      {{10, 20, 30}, CColorReduce::kLuminance, 21},  // 5.309 + 16.248 + 0.106
      {{77, 77, 77}, CColorReduce::kLuminance, 77},
      {{77, 77, 77}, CColorReduce::kMean, 77},
      {{255, 254, 254}, CColorReduce::kMean, 254},
      {{0, 0, 255}, 5, 0},
      {{0, 0, 255}, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CColorReduce::GetGray(c.bgr.data(), 24, c.channel), c.gray)
        << int(c.bgr[0]) << "," << int(c.bgr[1]) << "," << int(c.bgr[2]) << " channel " << c.channel;
    // At 8 bits the same three bytes are read as a colour-table entry in blue, green, red order.
    EXPECT_EQ(CColorReduce::GetGray(c.bgr.data(), 8, c.channel), c.gray);  // a colour-table entry
  }
  // 16-bit pixels: blue bits 0-4, green 5-9, red from 10, not scaled.
  const uint8_t word[2] = {0x1F, 0x7C};  // 0x7C1F
  uint8_t r = 0, g = 0, b = 0;
  CColorReduce::GetRGB(word, 16, r, g, b);
  EXPECT_EQ(r, 31);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 31);
  r = g = b = 7;
  // Depth 2 is not handled, so the outputs keep their 7.
  CColorReduce::GetRGB(word, 2, r, g, b);
  EXPECT_EQ(r, 7);
}

TEST(CColorReduce, LineArtByThreshold) {
  CDib gray, art;
  ASSERT_EQ(gray.NewPixelBmp(8, 2, 10, 300, 150), 1);
  CColorReduce reduce;
  // Width 10 becomes 8 for the 1-bit destination, a whole byte of pixels.
  ASSERT_EQ(reduce.Reset4Gray1(&gray, &art, 0, 128), 1);
  EXPECT_EQ(art.GetNBit(), 1);
  EXPECT_EQ(art.GetWidth(), 8);
  EXPECT_EQ(art.GetHeight(), 2);
  uint16_t x = 0, y = 0;
  art.GetDPI(&x, &y);
  EXPECT_EQ(y, 150);
  // Source lines are 12 bytes: 10 pixels plus padding.
  std::vector<uint8_t> block = {0, 100, 200, 255, 128, 129, 0, 0, 255, 255, 0xEE, 0xEE,
                                255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0xEE, 0xEE};
  ASSERT_EQ(reduce.Convert(block.data(), 2), 1);
  // With threshold 128, a value of 128 gives 0 and 129 gives 1, so a pixel is set only above the
  // threshold.
  EXPECT_EQ(block[0], 0x34);  // 0 0 1 1 0 1 0 0: the byte's bits only once 8 pixels are there
  EXPECT_EQ(block[4], 0xFF);  // the second line at the destination's 4-byte stride

  // 24-bit source by its red channel.
  CDib colour;
  ASSERT_EQ(colour.NewPixelBmp(24, 1, 8, 300, 300), 1);
  ASSERT_EQ(reduce.Reset4Gray1(&colour, &art, CColorReduce::kRed, 100), 1);
  std::vector<uint8_t> line = Bgr({{200, 200, 50}, {0, 0, 101}, {0, 0, 100}, {0, 0, 255}, {}, {}, {}, {9, 9, 200}}, 24);
  ASSERT_EQ(reduce.Convert(line.data(), 1), 1);
  // Judged by red against 100, with reds 50, 101, 100, 255, 0, 0, 0, 200.
  EXPECT_EQ(line[0], 0x51);  // 0 1 0 1 0 0 0 1
}

TEST(CColorReduce, FourBitSourceToLineArt) {
  BmpRgbQuad table[16] = {};
  table[1] = {0, 0, 255, 0};   // red
  table[2] = {255, 0, 0, 0};   // blue
  CDib source, art;
  ASSERT_EQ(source.NewPixelBmp(4, 1, 8, 300, 300, table), 1);
  CColorReduce reduce;
  ASSERT_EQ(reduce.Reset4Gray1(&source, &art, CColorReduce::kRed, 128), 1);
  std::vector<uint8_t> line = {0x12, 0x21, 0x00, 0x11};  // high nibble first
  ASSERT_EQ(reduce.Convert(line.data(), 1), 1);
  // The nibbles give indexes 1 2 2 1 0 0 1 1, and only entry 1 has red above 128.
  EXPECT_EQ(line[0], 0x93);  // 1 0 0 1 0 0 1 1
}

TEST(CColorReduce, GrayByChannel) {
  CDib colour, gray;
  ASSERT_EQ(colour.NewPixelBmp(24, 2, 3, 300, 300), 1);
  CColorReduce reduce;
  ASSERT_EQ(reduce.Reset4Gray8(&colour, &gray, CColorReduce::kMean), 1);
  EXPECT_EQ(gray.GetNBit(), 8);
  EXPECT_EQ(gray.IsGray8(), 1);
  EXPECT_EQ(gray.GetWidth(), 3);
  std::vector<uint8_t> block = Bgr({{30, 60, 90}, {3, 3, 3}, {0, 0, 255}}, 12);
  const std::vector<uint8_t> second = Bgr({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 12);
  block.insert(block.end(), second.begin(), second.end());
  ASSERT_EQ(reduce.Convert(block.data(), 2), 1);
  // The means of 30, 60, 90 and of 0, 0, 255 give 60 and 85. The second line starts at 4, the gray
  // stride for 3 pixels.
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 3), (std::vector<uint8_t>{60, 3, 85}));
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 4, block.begin() + 7), (std::vector<uint8_t>{1, 2, 3}));

  // A gray source is left as it is.
  CDib graySource;
  ASSERT_EQ(graySource.NewPixelBmp(8, 1, 4, 300, 300), 1);
  ASSERT_EQ(reduce.Reset4Gray8(&graySource, &gray, CColorReduce::kRed), 1);
  std::vector<uint8_t> line = {9, 8, 7, 6};
  ASSERT_EQ(reduce.Convert(line.data(), 1), 1);
  EXPECT_EQ(line, (std::vector<uint8_t>{9, 8, 7, 6}));

  // Without a table Reset4RGB8 converts to gray by the last channel, and
  // the source's own format decides whether there is anything to do.
  ASSERT_EQ(reduce.Reset4RGB8(&colour, &gray, nullptr), 1);
  EXPECT_EQ(gray.IsGray8(), 1);
  std::vector<uint8_t> red = Bgr({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 12);
  ASSERT_EQ(reduce.Convert(red.data(), 1), 1);
  EXPECT_EQ(std::vector<uint8_t>(red.begin(), red.begin() + 3), (std::vector<uint8_t>{3, 6, 9}));
}

TEST(CColorReduce, NearestColourOfTheTable) {
  BmpRgbQuad table[256] = {};
  for (auto& e : table) e = {255, 255, 255, 0};
  table[0] = {0, 0, 0, 0};
  table[1] = {0, 0, 255, 0};   // red
  table[2] = {0, 255, 0, 0};   // green
  table[3] = {255, 0, 0, 0};   // blue
  CDib colour, indexed;
  ASSERT_EQ(colour.NewPixelBmp(24, 1, 5, 300, 300), 1);
  // Source stride: 5 pixels take 15 bytes, padded to 16.
  const std::vector<uint8_t> pixels = Bgr({{10, 10, 10}, {20, 30, 200}, {40, 220, 90}, {230, 10, 100}, {200, 210, 220}}, 16);

  CColorReduce reduce;
  ASSERT_EQ(reduce.Reset4RGB8(&colour, &indexed, table), 1);
  EXPECT_EQ(indexed.GetNBit(), 8);
  // Reset copies the given table into the destination.
  EXPECT_EQ(indexed.GetRgbQuad()[1].rgbRed, 255);
  std::vector<uint8_t> line = pixels;
  ASSERT_EQ(reduce.Convert(line.data(), 1), 1);
  // The pixels are nearest to black, red, green, blue and white; white resolves to entry 4, the
  // first of the white entries.
  EXPECT_EQ(std::vector<uint8_t>(line.begin(), line.begin() + 5), (std::vector<uint8_t>{0, 1, 2, 3, 4}));

  ASSERT_EQ(reduce.Reset4RGB4(&colour, &indexed, table), 1);
  EXPECT_EQ(indexed.GetNBit(), 4);
  EXPECT_EQ(indexed.GetWidth(), 4);  // rounded down to a multiple of 2
  line = pixels;
  ASSERT_EQ(reduce.Convert(line.data(), 1), 1);
  // Two pixels go in a byte, the first in the high nibble.
  EXPECT_EQ(line[0], 0x01);
  EXPECT_EQ(line[1], 0x23);

  // Equally near colours: the lowest index.
  table[4] = {0, 0, 100, 0};
  table[5] = {0, 0, 200, 0};
  ASSERT_EQ(reduce.Reset4RGB8(&colour, &indexed, table), 1);
  line = Bgr({{0, 0, 150}, {0, 0, 151}}, 16);
  ASSERT_EQ(reduce.Convert(line.data(), 1), 1);
  // Red 150 lies 50 from both entry 4 and entry 5; red 151 is nearer entry 5.
  EXPECT_EQ(line[0], 4);
  EXPECT_EQ(line[1], 5);

  // An 8-bit source takes the colour of its table entry.
  BmpRgbQuad sourceTable[256] = {};
  sourceTable[7] = {250, 5, 5, 0};
  CDib mapped;
  ASSERT_EQ(mapped.NewPixelBmp(8, 1, 2, 300, 300, sourceTable), 1);
  ASSERT_EQ(reduce.Reset4RGB8(&mapped, &indexed, table), 1);
  std::vector<uint8_t> indices = {7, 0, 0xEE, 0xEE};
  ASSERT_EQ(reduce.Convert(indices.data(), 1), 1);
  // Source entry 7 is mostly blue and maps to entry 3. Entry 0 is black and stays 0, and the
  // padding is untouched.
  EXPECT_EQ(indices, (std::vector<uint8_t>{3, 0, 0xEE, 0xEE}));
}

TEST(CColorReduce, SourcesThatCannotBeConvertedInPlace) {
  CDib source, destination;
  CColorReduce reduce;
  ASSERT_EQ(source.NewPixelBmp(1, 1, 8, 300, 300), 1);
  EXPECT_EQ(reduce.Reset4Gray1(&source, &destination, 0, 128), 0);
  std::vector<uint8_t> block(4, 0x5A);
  EXPECT_EQ(reduce.Convert(block.data(), 1), 0);
  EXPECT_EQ(block, std::vector<uint8_t>(4, 0x5A));
  // A 4-bit source, which Reset4Gray1 accepts in another test, is refused by the other three
  // reductions.
  ASSERT_EQ(source.NewPixelBmp(4, 1, 8, 300, 300), 1);
  EXPECT_EQ(reduce.Reset4Gray8(&source, &destination, 0), 0);
  BmpRgbQuad table[256] = {};
  EXPECT_EQ(reduce.Reset4RGB8(&source, &destination, table), 0);
  EXPECT_EQ(reduce.Reset4RGB4(&source, &destination, table), 0);
}
