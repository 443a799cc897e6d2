#include "CCIELUVPalette.h"
#include "LuvConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A 24-bit picture of the given colours (blue, green, red), one a pixel.
struct Picture {
  explicit Picture(const std::vector<std::array<uint8_t, 3>>& colours) {
    EXPECT_EQ(dib.NewPixelBmp(24, 1, static_cast<int32_t>(colours.size()), 300, 300), 1);
    // The buffer is one padded line: 3 pixels take 9 bytes and are zeroed to 12.
    pixels.assign(static_cast<size_t>(dib.GetLineByte()), 0);
    for (size_t i = 0; i < colours.size(); ++i) std::copy(colours[i].begin(), colours[i].end(), pixels.begin() + 3 * i);
  }
  CDib dib;
  std::vector<uint8_t> pixels;
};

bool IsWhite(const BmpRgbQuad& q) { return q.rgbBlue == 255 && q.rgbGreen == 255 && q.rgbRed == 255; }

// The three steps of one of the two methods.
struct Method {
  // Member pointers let one helper drive either method; count takes a block pointer and its number
  // of lines.
  int (CCIELUVPalette::*init)(CDib*, int16_t);
  int (CCIELUVPalette::*count)(const uint8_t*, int32_t, CDib*, int16_t);
  int (CCIELUVPalette::*conclude)(BmpRgbQuad*, CDib*, int16_t);
};
const Method kPopularity = {&CCIELUVPalette::process_init, &CCIELUVPalette::process_count,
                            &CCIELUVPalette::process_conclude};
const Method kGamut = {&CCIELUVPalette::process_init1, &CCIELUVPalette::process_count1,
                       &CCIELUVPalette::process_conclude1};

// Runs the method's steps over the whole picture; each must give 1.
::testing::AssertionResult MakeTable(CCIELUVPalette& palette, const Method& method, Picture& picture,
                                     int16_t colours, BmpRgbQuad* table) {
  if ((palette.*method.init)(&picture.dib, colours) != 1) return ::testing::AssertionFailure() << "init";
  // The whole picture is a single line, so one count call covers it.
  if ((palette.*method.count)(picture.pixels.data(), 1, &picture.dib, colours) != 1) {
    return ::testing::AssertionFailure() << "count";
  }
  if ((palette.*method.conclude)(table, &picture.dib, colours) != 1) return ::testing::AssertionFailure() << "conclude";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(LuvConversion, WhiteBlackAndRoundTrips) {
  double L = -1, u = -1, v = -1;
  RGBtoLUV(255, 255, 255, L, u, v);
  EXPECT_NEAR(L, 100, 1e-9);
  EXPECT_NEAR(u, 0, 1e-6);
  EXPECT_NEAR(v, 0, 1e-6);
  RGBtoLUV(0, 0, 0, L, u, v);
  // Black is checked for exact zeros, where the u′ and v′ formulas would divide by X + 15Y + 3Z =
  // 0.
  EXPECT_EQ(L, 0);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(v, 0);
  // Step 15 hits both 0 and 255 and gives 18 levels a channel. That makes 5832 colours, each
  // required to come back within one level.
  for (int r = 0; r < 256; r += 15) {
    for (int g = 0; g < 256; g += 15) {
      for (int b = 0; b < 256; b += 15) {
        double R = -1, G = -1, B = -1;
        RGBtoLUV(r, g, b, L, u, v);
        LUVtoRGB(L, u, v, R, G, B);
        ASSERT_NEAR(R, r, 1.0) << r << "," << g << "," << b;
        ASSERT_NEAR(G, g, 1.0) << r << "," << g << "," << b;
        ASSERT_NEAR(B, b, 1.0) << r << "," << g << "," << b;
      }
    }
  }
}

TEST(CCIELUVPalette, PopularColoursFirstThenWhite) {
  // One colour: it once, white in all other entries.
  Picture one({{40, 120, 200}, {40, 120, 200}, {40, 120, 200}});
  CCIELUVPalette palette;
  BmpRgbQuad table[256];
  // With 8 bits the table has 256 entries: the single colour once in entry 0, then 255 white
  // entries.
  ASSERT_TRUE(MakeTable(palette, kPopularity, one, 8, table));
  EXPECT_EQ(table[0].rgbBlue, 40);
  EXPECT_EQ(table[0].rgbGreen, 120);
  EXPECT_EQ(table[0].rgbRed, 200);
  for (int i = 1; i < 256; ++i) ASSERT_TRUE(IsWhite(table[i])) << i;

  // Dark colours (L below 40) are pooled into the first entry; the bins
  // follow by count.
  Picture mixed({{10, 10, 20}, {20, 20, 20}, {200, 100, 50}, {40, 200, 60}, {40, 200, 60}});
  ASSERT_TRUE(MakeTable(palette, kPopularity, mixed, 4, table));
  EXPECT_NEAR(table[0].rgbRed, 20, 2);  // mean of the two dark colours in L*u*v*
  // Blue 15 is the mean of the dark pixels' blues, 10 and 20.
  EXPECT_NEAR(table[0].rgbBlue, 15, 2);
  EXPECT_EQ(table[1].rgbGreen, 200);
  EXPECT_EQ(table[2].rgbBlue, 200);
  for (int i = 3; i < 16; ++i) ASSERT_TRUE(IsWhite(table[i])) << i;
}

TEST(CCIELUVPalette, SurplusBinsMergeIntoTheTable) {
  // A ramp of many colours in more bins than 16 entries can take.
  std::vector<std::array<uint8_t, 3>> colours;
  // Red stays 180 while blue rises and green falls, so every merged entry keeps red near 180.
  for (int i = 0; i < 200; ++i) colours.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 180});
  Picture ramp(colours);
  CCIELUVPalette palette;
  BmpRgbQuad table[16];
  ASSERT_TRUE(MakeTable(palette, kPopularity, ramp, 4, table));
  int colourful = 0;
  for (const BmpRgbQuad& q : table) colourful += !IsWhite(q);
  // Exactly one of the 16 entries stays white.
  EXPECT_EQ(colourful, 15);  // every bin converts back into range
  for (const BmpRgbQuad& q : table) {
    if (!IsWhite(q)) {
      EXPECT_NEAR(q.rgbRed, 180, 25);
    }
  }
}

TEST(CCIELUVPalette, GamutOfSixteenBlends) {
  Picture grays({{0, 0, 0}, {255, 255, 255}});
  CCIELUVPalette palette;
  BmpRgbQuad table[16];
  // Every entry must be gray, with red and blue within 1 of green, and green must never fall from
  // one entry to the next.
  ASSERT_TRUE(MakeTable(palette, kGamut, grays, 4, table));
  // Entry 1 blends L 11 : 1 from black to white (L 8.33), the last L 1 : 11 (L 91.67).
  EXPECT_NEAR(table[0].rgbGreen, 2, 1);
  EXPECT_NEAR(table[15].rgbGreen, 204, 1);
  for (const BmpRgbQuad& q : table) {
    EXPECT_NEAR(q.rgbRed, q.rgbGreen, 1);
    EXPECT_NEAR(q.rgbBlue, q.rgbGreen, 1);
  }
  for (int k = 1; k < 16; ++k) EXPECT_LE(table[k - 1].rgbGreen, table[k].rgbGreen) << k;
}

TEST(CCIELUVPalette, GamutSlicesForTwoHundredFiftySixColours) {
  std::vector<std::array<uint8_t, 3>> colours;
  for (int i = 0; i < 256; ++i) {
    colours.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    // 512 pixels: a gray ramp interleaved with one whose blue rises at half rate, green at full
    // rate, and red falls at half rate.
    colours.push_back({static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i / 2)});
  }
  Picture picture(colours);
  CCIELUVPalette palette;
  BmpRgbQuad table[256];
  ASSERT_TRUE(MakeTable(palette, kGamut, picture, 8, table));
  int used = 0;
  while (used < 256 && !IsWhite(table[used])) ++used;
  EXPECT_GT(used, 100);  // the band of L 70 to 85 is cut to fill the table
  EXPECT_LT(used, 256);
  for (int i = used; i < 256; ++i) ASSERT_TRUE(IsWhite(table[i])) << i;
  // Slices run from dark to bright.
  double previous = -1, L = 0, u = 0, v = 0;
  for (int i = 0; i < used; ++i) {
    RGBtoLUV(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, L, u, v);
    // L may drop by up to 4 between neighbouring entries.
    EXPECT_GE(L, previous - 4) << i;
    previous = L;
  }
}

TEST(CCIELUVPalette, WrongApplicationIsAnError) {
  CDib indexed;
  ASSERT_EQ(indexed.NewPixelBmp(8, 1, 4, 300, 300), 1);
  std::vector<uint8_t> block(4, 0);
  CCIELUVPalette palette;
  // An 8-bit source with 4 bits passes init, but count then refuses it and sets kWrongApplication.
  EXPECT_EQ(palette.process_init(&indexed, 4), 1);  // 8 bits for 16 colours
  EXPECT_EQ(palette.GetErrCode(), CCIELUVPalette::kOk);
  EXPECT_EQ(palette.process_count(block.data(), 1, &indexed, 4), 0);
  EXPECT_EQ(palette.GetErrCode(), CCIELUVPalette::kWrongApplication);
  EXPECT_STREQ(CCIELUVPalette::GetErrText(palette.GetErrCode()), "Wrong application of CIELUVPalette!");
  // init refuses the same source with 8 bits, a 24-bit source with 5 bits for the gamut method,
  // and a null picture.
  EXPECT_EQ(palette.process_init(&indexed, 8), 0);
  CDib colour;
  ASSERT_EQ(colour.NewPixelBmp(24, 1, 4, 300, 300), 1);
  EXPECT_EQ(palette.process_init1(&colour, 5), 0);
  EXPECT_EQ(palette.process_init(nullptr, 8), 0);
  BmpRgbQuad table[256];
  // After the failing calls, conclude still gives 1 and the code reads kOk.
  EXPECT_EQ(palette.process_conclude(table, &colour, 8), 1);
  EXPECT_EQ(palette.GetErrCode(), CCIELUVPalette::kOk);
}

TEST(CCIELUVPalette, EightBitPictureCountsItsColourTable) {
  BmpRgbQuad colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
  CDib indexed;
  ASSERT_EQ(indexed.NewPixelBmp(8, 1, 4, 300, 300, colours), 1);
  CCIELUVPalette palette;
  BmpRgbQuad table[16];
  ASSERT_EQ(palette.process_init1(&indexed, 4), 1);
  // With an 8-bit picture the gamut method counts the colour table, so count succeeds with no
  // block and zero lines.
  ASSERT_EQ(palette.process_count1(nullptr, 0, &indexed, 4), 1);
  ASSERT_EQ(palette.process_conclude1(table, &indexed, 4), 1);
  EXPECT_NEAR(table[15].rgbGreen, 204, 1);  // the same gray ramp as black and white pixels
}
