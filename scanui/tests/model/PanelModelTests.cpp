/*
 * Checks the arithmetic behind panel drawing: digit cells and the pictures in them, and histogram
 * bars scaled to the gamma window. It also covers curve and threshold coordinates, the dot grid
 * that shows the resolution, and the positions of the exposure lines.
 */
#include "DigitLayout.h"
#include "GammaModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DigitLayout, CellsMatchTheSkinRectangles) {
  // The panel's digit window is 67 wide; its skin cells 3001-3004 lie at 54, 36, 18, 0.
  const std::vector<UiRect> cells = DigitCells(0, 67, 4);
  // Cells are 13 × 24, 18 apart and listed units first from the right: 4 × 13 + 3 × 5 = 67.
  ASSERT_EQ(cells.size(), 4u);
  const int lefts[] = {54, 36, 18, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cells[i], (UiRect{lefts[i], 0, lefts[i] + 13, 24})) << i;
  // Five cells in the same 67 pixels shrink to 11 wide.
  EXPECT_EQ(DigitCells(0, 67, 5)[0].Width(), 11);
  EXPECT_EQ(DigitCells(0, 20, 1).size(), 1u) << "one digit has no spacing to divide";
  EXPECT_TRUE(DigitCells(0, 20, 0).empty());
}

TEST(DigitLayout, PicturesOfValues) {
  const int E = kEmptyCell, M = kMinusPicture;
  struct Case {
    int value, digits;
    std::vector<int> pictures;  // units first
  } cases[] = {
      {5, 4, {5, E, E, E}},        {0, 4, {0, E, E, E}},        {-12, 4, {2, 1, E, M}},
      {12345, 4, {5, 4, 3, 2}},    {200, 4, {0, 0, 2, E}},      {-5, 5, {5, E, E, E, M}},
      {1002, 4, {2, 0, 0, 1}},     {-2147483647 - 1, 4, {8, 4, 6, M}},
  };
  // Digits fill from the units cell, unused cells stay empty and a minus takes the last cell. A
  // value with more digits keeps only its lowest ones, so 12345 shows 2345 and the most negative
  // int shows 648 with a minus.
  for (const Case& c : cases) EXPECT_EQ(DigitPictures(c.value, c.digits), c.pictures) << c.value;
}

TEST(GammaModel, HistogramScalesToTheLargestOfTheFirst255) {
  std::vector<double> counts(256, 0.0);
  counts[0] = 10;
  counts[100] = 40;
  counts[255] = 1000;  // level 255 takes no part in the scale
  // Level 100's count of 40 is the largest among levels 0..254, so it maps to the full 80. Level
  // 0's 10 gives 20, level 255's 1000 gives 2000, beyond the window, and in a 128-wide window
  // level 100 lands at x 50.
  const std::vector<HistogramBar> bars = HistogramBars(counts.data(), 128, 80);
  ASSERT_EQ(bars.size(), 256u);
  EXPECT_EQ(bars[100].x, 50);
  EXPECT_EQ(bars[100].height, 80);
  EXPECT_EQ(bars[0].height, 20);
  EXPECT_EQ(bars[255].height, 2000);

  // A 512-wide window gets one bar per column, two columns per level.
  const std::vector<HistogramBar> wide = HistogramBars(counts.data(), 512, 80);
  ASSERT_EQ(wide.size(), 512u);
  EXPECT_EQ(wide[200].height, 80) << "column 200 of 512 shows level 100";

  std::vector<double> empty(256, 0.0);
  empty[255] = 7;
  // When levels 0..254 are all zero there is no scale, so there are no bars.
  EXPECT_TRUE(HistogramBars(empty.data(), 128, 80).empty());
  EXPECT_TRUE(HistogramBars(nullptr, 128, 80).empty());
}

TEST(GammaModel, CurveAndThresholdMapping) {
  // At height 100 the extremes fall one pixel outside the window: 255 at -1, and 0 and 1 at 101.
  EXPECT_EQ(CurveY(255, 100), -1) << "the factor rounds 255 to the full height";
  EXPECT_EQ(CurveY(128, 100), 49);
  EXPECT_EQ(CurveY(0, 100), 101) << "the bottom edge moves out of the window";
  EXPECT_EQ(CurveY(1, 100), 101);
  EXPECT_EQ(CurveY(3, 100), 98);

  std::vector<uint8_t> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>(i);
  const std::vector<UiPoint> points = CurvePoints(ramp.data(), 128, 128);
  // A 128-wide window gets 255 points, the last at x 127; a 510-wide window gets one point per
  // column.
  ASSERT_EQ(points.size(), 255u);
  EXPECT_EQ(points[254], (UiPoint{127, CurveY(254, 128)}));
  EXPECT_EQ(CurvePoints(ramp.data(), 510, 128).size(), 510u);
  EXPECT_TRUE(CurvePoints(nullptr, 128, 128).empty());

  // Thresholds keep 2 pixels from each side of a 100-wide window: 0 → 2, 255 → 98.
  EXPECT_EQ(ThresholdX(0, 100), 2);
  EXPECT_EQ(ThresholdX(255, 100), 98);
  EXPECT_EQ(ThresholdX(128, 100), 50);

  EXPECT_EQ(CurveMixColour(1 | 2), 0x00FFFFu);
  EXPECT_EQ(CurveMixColour(1 | 2 | 4), 0xFFFFFFu);
}

TEST(GammaModel, ResolutionGrid) {
  // Span 600 dpi: step 20; 300 dpi is level 16, dots of 30 - 16 + 10 = 24.
  const DotGrid grid = ResolutionGrid(300, 0, 600, 100, 80);
  EXPECT_EQ(grid.level, 16);
  EXPECT_EQ(grid.dotSize, 24);
  EXPECT_EQ(grid.origin, (UiPoint{-10, -20}));
  // Resolutions above the span clamp at level 30.
  EXPECT_EQ(ResolutionGrid(9600, 0, 600, 100, 80).level, 30);
  // A span below 30 dpi has no step: no division by zero, the densest grid.
  EXPECT_EQ(ResolutionGrid(300, 300, 310, 100, 80).level, 30);
  // Even a zero-sized window gets dots at least one pixel wide.
  EXPECT_GE(ResolutionGrid(300, 300, 310, 0, 0).dotSize, 1);
}

TEST(GammaModel, ExposureLines) {
  // The expected values fit three lines of 19 with gaps of 2 centred in 100: (100 - 61) / 2 = 19,
  // and lines lie 19 + 2 = 21 apart.
  EXPECT_EQ(ExposureLineY(0, 19, 100), (100 - 57 - 4) / 2);
  EXPECT_EQ(ExposureLineY(2, 19, 100) - ExposureLineY(1, 19, 100), 21);
}

}  // namespace
