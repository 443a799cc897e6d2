/*
 * Exercises CHistogram in three ways: the automatic threshold over tables filled by hand, counting
 * pixel blocks of a CDib once Reset has accepted it (with a channel chosen by SetChannel), and the
 * static functions that write a target distribution into 256 doubles. Every case builds a fresh
 * histogram, so no counts carry over from one case to the next.
 */
#include "CHistogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The expected threshold is the midpoint of two peak levels. Levels 20 and 200 give 110, and a
// single level 90 pairs with 0 to give 45. Of the equal low peaks at 10 and 30, the lower one
// pairs with 250 to give 130. An empty table gives 0.
TEST(CHistogram, CalcAutoThreshold) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> counts;
    int threshold;
  } cases[] = {
      {"empty", {}, 0},
      {"two equal peaks", {{20, 5}, {200, 5}}, 110},
      {"one level", {{90, 3}}, 45},  // the level is the mean: low peak 0
      {"lowest of equal low peaks", {{10, 4}, {30, 4}, {250, 8}}, 130},
  };
  for (const Case& c : cases) {
    CHistogram histogram;
    for (const auto& [level, count] : c.counts) histogram.GetTable()[level] = count;
    EXPECT_EQ(histogram.CalcAutoThreshold(), c.threshold) << c.what;
  }
}

// Three gray pixels per line sit at a 4-byte stride, so the 99 in each fourth byte is padding.
// Counting must skip it, leaving two 5s and four 7s.
TEST(CHistogram, CountsGrayLinesWithoutPadding) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(8, 2, 3, 300, 300), 1);
  const uint8_t block[8] = {5, 5, 7, 99, 7, 7, 7, 99};
  CHistogram histogram;
  ASSERT_EQ(histogram.Reset(&dib), 1);
  ASSERT_EQ(histogram.Count(block, 2), 1);
  EXPECT_EQ(histogram.GetTable()[5], 2);
  EXPECT_EQ(histogram.GetTable()[7], 4);
  EXPECT_EQ(histogram.GetTable()[99], 0);
}

TEST(CHistogram, CountsColourChannels) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(24, 1, 2, 300, 300), 1);
  // Blue, green, red. Equal components get no shortcut: 27 weighs in at 26.999...
  const uint8_t block[8] = {10, 20, 30, 27, 27, 27, 0, 0};
  // Channel 1 counts red, 2 green and 3 blue. Channel 0 counts a weighted sum of the three,
  // truncated to a level, so 10, 20, 30 lands on 21.
  struct Case {
    int16_t channel;
    std::vector<int> levels;
  } cases[] = {{1, {30, 27}}, {2, {20, 27}}, {3, {10, 27}}, {0, {21, 26}}};
  for (const Case& c : cases) {
    CHistogram histogram;
    histogram.SetChannel(c.channel);
    ASSERT_EQ(histogram.Reset(&dib), 1);
    ASSERT_EQ(histogram.Count(block, 1), 1);
    for (int level : c.levels) EXPECT_EQ(histogram.GetTable()[level], 1) << c.channel << " " << level;
  }
  // Count still returns 1 for channel 7, but none of the 256 levels gets a count.
  CHistogram histogram;
  histogram.SetChannel(7);
  ASSERT_EQ(histogram.Reset(&dib), 1);
  ASSERT_EQ(histogram.Count(block, 1), 1);
  double total = 0;
  for (int i = 0; i < 256; ++i) total += histogram.GetTable()[i];
  EXPECT_EQ(total, 0);
}

// A 1-bit picture is refused by Reset itself, while a 16-bit one passes Reset and is refused only
// by Count.
TEST(CHistogram, RefusesColourMappedAndOtherDepths) {
  CDib dib;
  CHistogram histogram;
  ASSERT_EQ(dib.NewPixelBmp(1, 1, 8, 300, 300), 1);
  EXPECT_EQ(histogram.Reset(&dib), 0);
  ASSERT_EQ(dib.NewPixelBmp(16, 1, 2, 300, 300), 1);
  ASSERT_EQ(histogram.Reset(&dib), 1);
  const uint8_t block[4] = {};
  EXPECT_EQ(histogram.Count(block, 1), 0);
}

TEST(CHistogram, TargetDistributions) {
  double out[256];
  CHistogram::CalcLinear(out, 0, 255);
  EXPECT_NEAR(out[100], 100, 1e-9);
  CHistogram::CalcGaussian(out, 128, 10);
  EXPECT_DOUBLE_EQ(out[128], 1.0);
  EXPECT_NEAR(out[138], std::exp(-0.5), 1e-12);
  CHistogram::CalcExponential(out, 2, 3);
  EXPECT_EQ(out[2], 0);
  EXPECT_DOUBLE_EQ(out[3], 2 * std::exp(-3.0));
  CHistogram::CalsRayleight(out, 2, 4);
  EXPECT_EQ(out[3], 0);
  EXPECT_DOUBLE_EQ(out[6], 0.5 * std::exp(-0.5));
  CHistogram::CalsHyperbolicCubicRoot(out, 0, 8);
  EXPECT_EQ(out[0], 0);
  EXPECT_DOUBLE_EQ(out[8], 0.25 / 6);
  EXPECT_EQ(out[9], 0);
  CHistogram::CalcHyperbolicLog(out, 1, std::exp(1.0));
  EXPECT_EQ(out[0], 0);
  EXPECT_DOUBLE_EQ(out[2], 0.5);
  EXPECT_EQ(out[3], 0);
}
