/*
 * Tests CToneFilter, a 256-entry table that maps each byte. The tests cover its table operations,
 * chaining with a CGammaFilter, applying the table to chosen channels of 24-bit and 32-bit lines
 * and to 8-bit lines, skipping tables that change nothing, refusing other formats, and writing and
 * reading the table through a memory file.
 */
#include "CGammaFilter.h"
#include "MemoryImageFile.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// One line of 24-bit pixels 10, 20, 30 (blue, green, red) each.
struct ColourLine {
  ColourLine() {
    EXPECT_EQ(dib.NewPixelBmp(24, 1, 2, 300, 300), 1);
    // Two pixels take 6 bytes, and the two 0xEE padding bytes must survive Convert.
    line = {10, 20, 30, 10, 20, 30, 0xEE, 0xEE};
  }
  CDib dib;
  std::vector<uint8_t> line;
};

}  // namespace

TEST(CToneFilter, TableOperations) {
  CToneFilter tone;
  EXPECT_EQ(tone.IsDefault(), 1);
  tone.InvertTable();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(tone[static_cast<uint8_t>(i)], 255 - i);
  // ThresholdTable replaces the inverted table instead of building on it: 99 gives 0, although the
  // inverted 99 would be 156.
  tone.ThresholdTable(100);
  EXPECT_EQ(tone[99], 0);
  EXPECT_EQ(tone[100], 255);
  // Inverting mirrors the entries, not the values.
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i / 2);
  // The order of entries is reversed: entry 0 takes the old entry 255 (127), and entry 255 takes
  // the old entry 0 (0).
  CToneFilter::CalcInvert(table);
  EXPECT_EQ(table[0], 127);
  EXPECT_EQ(table[255], 0);
}

TEST(CToneFilter, AppendAppliesThisTableFirst) {
  CToneFilter tone;
  tone.InvertTable();
  CGammaFilter gamma(0, 0, 0, 10, 0);
  // The inverted table runs first and the gamma table second: 191 becomes 64 and then 128, while
  // 255 gives 0 and 0 gives 255.
  tone.Append(gamma);
  EXPECT_EQ(tone[255 - 64], 128);  // inverted to 64, then gamma 2
  EXPECT_EQ(tone[255], 0);
  EXPECT_EQ(tone[0], 255);
}

TEST(CToneFilter, ChannelsOfTwentyFourBitLines) {
  struct Case {
    int16_t channel;
    std::vector<uint8_t> expected;
  } cases[] = {
      {CToneFilter::kAll, {245, 235, 225, 245, 235, 225, 0xEE, 0xEE}},
      {CToneFilter::kRed, {10, 20, 225, 10, 20, 225, 0xEE, 0xEE}},
      {CToneFilter::kGreen, {10, 235, 30, 10, 235, 30, 0xEE, 0xEE}},
      {CToneFilter::kBlue, {245, 20, 30, 245, 20, 30, 0xEE, 0xEE}},
      {CToneFilter::kOff, {10, 20, 30, 10, 20, 30, 0xEE, 0xEE}},
  };
  // The bytes run blue, green, red, so kRed changes only the third byte of each pixel and kBlue
  // only the first; the padding always stays.
  for (const Case& c : cases) {
    ColourLine picture;
    CToneFilter tone;
    tone.InvertTable();
    tone.SetChannel(c.channel);
    ASSERT_EQ(tone.Reset(&picture.dib), 1);
    EXPECT_EQ(tone.Convert(picture.line.data(), 1), 1);
    EXPECT_EQ(picture.line, c.expected) << "channel " << c.channel;
  }
}

TEST(CToneFilter, ThirtyTwoBitLinesAndUnknownChannels) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(32, 1, 1, 300, 300), 1);
  std::vector<uint8_t> line = {1, 2, 3, 4};
  CToneFilter tone;
  tone.InvertTable();
  ASSERT_EQ(tone.Reset(&dib), 1);
  tone.SetChannel(CToneFilter::kRed);
  ASSERT_EQ(tone.Convert(line.data(), 1), 1);
  // The red byte is byte 2 in 32-bit pixels too; kAll then inverts all four bytes, so red returns
  // to 3.
  EXPECT_EQ(line, (std::vector<uint8_t>{1, 2, 252, 4}));
  tone.SetChannel(CToneFilter::kAll);
  ASSERT_EQ(tone.Convert(line.data(), 1), 1);
  EXPECT_EQ(line, (std::vector<uint8_t>{254, 253, 3, 251}));
  // An unknown channel makes Convert return 0 and touch nothing.
  tone.SetChannel(5);
  EXPECT_EQ(tone.Convert(line.data(), 1), 0);
  EXPECT_EQ(line, (std::vector<uint8_t>{254, 253, 3, 251}));
}

TEST(CToneFilter, GrayLinesKeepTheirPadding) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(8, 2, 3, 300, 300), 1);
  std::vector<uint8_t> block = {0, 1, 2, 9, 3, 4, 5, 9};
  CToneFilter tone;
  tone.InvertTable();
  ASSERT_EQ(tone.Reset(&dib), 1);
  ASSERT_EQ(tone.Convert(block.data(), 2), 1);
  // Three gray pixels sit on a 4-byte stride, and each padding 9 is kept.
  EXPECT_EQ(block, (std::vector<uint8_t>{255, 254, 253, 9, 252, 251, 250, 9}));
}

TEST(CToneFilter, SkipsIdentityAndDefaultGamma) {
  ColourLine picture;
  const std::vector<uint8_t> before = picture.line;
  CToneFilter identity;
  ASSERT_EQ(identity.Reset(&picture.dib), 1);
  EXPECT_EQ(identity.Convert(picture.line.data(), 1), 1);
  CGammaFilter gamma;
  // Entry 10 is set to 0, yet byte 10 of the line stays 10, so the skip does not depend on the
  // table's entries.
  gamma[10] = 0;  // changed by hand, still skipped
  ASSERT_EQ(gamma.Reset(&picture.dib), 1);
  EXPECT_EQ(gamma.Convert(picture.line.data(), 1), 1);
  EXPECT_EQ(picture.line, before);
}

TEST(CToneFilter, RefusesColourTablesAndOtherDepths) {
  CDib dib;
  CToneFilter tone;
  tone.InvertTable();
  ASSERT_EQ(dib.NewPixelBmp(4, 1, 2, 300, 300), 1);
  EXPECT_EQ(tone.Reset(&dib), 0);
  ASSERT_EQ(dib.NewPixelBmp(8, 1, 2, 300, 300), 1);
  // An 8-bit picture whose colour table has been altered is refused, and a 16-bit one passes Reset
  // but fails in Convert.
  dib.GetRgbQuad()[3].rgbBlue = 0;
  EXPECT_EQ(tone.Reset(&dib), 0);
  ASSERT_EQ(dib.NewPixelBmp(16, 1, 2, 300, 300), 1);
  ASSERT_EQ(tone.Reset(&dib), 1);
  uint8_t line[4] = {};
  EXPECT_EQ(tone.Convert(line, 1), 0);
}

TEST(CToneFilter, ReadAndWriteTheTable) {
  CToneFilter tone;
  tone.ThresholdTable(7);
  MemoryImageFile file;
  ASSERT_EQ(tone.Write(file), 1);
  ASSERT_EQ(file.Seek(0, ImageFile::From::Begin), true);
  CToneFilter back;
  // Read returns the 256 entries read after Seek goes back to the start of the file.
  EXPECT_EQ(back.Read(file), 256);
  EXPECT_EQ(back[6], 0);
  EXPECT_EQ(back[7], 255);
}
