#include "CalibrationMath.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CalibrationMathTest, PlaneMeansStayWithinTheSensorLine) {
  // Two lines of 3 planes x 4 pixels; the range asks past the line's end.
  const std::vector<uint8_t> lines = {10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8,
                                      20, 30, 40, 50, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<double> means = CalibrationMath::PlaneMeans(lines.data(), 2, 4, 1, 99);
  ASSERT_EQ(means.size(), 12u);
  EXPECT_EQ(means[0], 0.0);
  EXPECT_EQ(means[3], 45.0);
  EXPECT_EQ(means[5], 3.0);
  double largest[3], smallest[3];
  CalibrationMath::PlaneExtremes(means, 4, 1, 99, largest, smallest);
  EXPECT_EQ(largest[0], 45.0);
  EXPECT_EQ(smallest[2], 7.0);
}

TEST(CalibrationMathTest, OffsetTableFromTheBrightestSamples) {
  // 12 lines of 3 planes x 3 pixels: pixel 1 of every plane reads 100 in
  // ten lines and 0 in two; the table wants 200.
  const int k = 12, pixels = 3;
  std::vector<uint8_t> lines(size_t(k) * 3 * pixels, 0);
  for (int l = 0; l < 10; ++l)
    for (int p = 0; p < 3; ++p) lines[size_t(l) * 9 + size_t(p) * 3 + 1] = 100;
  const int16_t ref[4] = {0, 200, 200, 200};
  const std::vector<uint8_t> table = CalibrationMath::OffsetTable(
      lines.data(), k, pixels, 1, 3, ref, [](double r, double a) { return (r / a - 1) * 128; });
  EXPECT_EQ(table[0], 0);    // outside the range
  EXPECT_EQ(table[1], 128);  // mean of the 10 brightest is 100
  EXPECT_EQ(table[2], 0xFF); // a mean of 0
  EXPECT_EQ(table[4], 128);
}

TEST(CalibrationMathTest, BlackOffsetSteps) {
  CalibrationMath::BlackOffsetChannel c;
  c.code = 2;
  EXPECT_TRUE(c.Step(3.0));
  EXPECT_EQ(c.code, 1);
  EXPECT_TRUE(c.Step(3.0));
  EXPECT_TRUE(c.Step(3.0));
  EXPECT_EQ(c.code, 33);  // through 0 to the other sign
  EXPECT_TRUE(c.Step(0.1));
  EXPECT_EQ(c.code, 32);
  EXPECT_EQ(c.state, CalibrationMath::BlackOffsetChannel::kDone);
  EXPECT_FALSE(c.Step(3.0));
  CalibrationMath::BlackOffsetChannel within;
  within.code = 5;
  EXPECT_FALSE(within.Step(0.5));
  EXPECT_EQ(within.code, 5);
}

TEST(CalibrationMathTest, HomeEdgeIsTheRiseOutOfTheCover) {
  const std::vector<int> profile = {20, 20, 22, 21, 240, 250, 250, 10};
  const CalibrationMath::HomeEdge e = CalibrationMath::FindHomeEdge(profile, 150);
  EXPECT_EQ(e.rise, 3);
  EXPECT_TRUE(e.risen);
  EXPECT_EQ(e.riseSize, 219);
  EXPECT_EQ(e.fallSize, 1);  // the walk stopped at the edge
}

TEST(CalibrationMathTest, GainSearchStepsUntilTheStripFits) {
  CalibrationMath::GainSearch s;
  s.code = 5;
  const int low[3] = {90, 90, 90}, high[3] = {220, 220, 220};
  const double dark[3] = {50, 50, 50}, bright[3] = {230, 230, 230}, fine[3] = {150, 150, 150};
  s.Step(dark, fine, low, high);  // too dark: up
  EXPECT_FALSE(s.done);
  EXPECT_EQ(s.code, 6);
  s.Step(fine, bright, low, high);  // too bright after going up: back one, done
  EXPECT_TRUE(s.done);
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.code, 5);
  CalibrationMath::GainSearch top;
  top.code = 15;
  top.Step(dark, fine, low, high);
  EXPECT_TRUE(top.done);
  EXPECT_EQ(top.result, 0);
}

}  // namespace
