/*
 * Tests the helpers behind the debug window: line statistics, the mapping of samples to wave plot
 * points, and the status bar's pane table.
 */
#include "LineStats.h"
#include "PollTexts.h"
#include "StatusPanes.h"
#include "WaveView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LineStats, AverageMaximumMinimumOverNSamples) {
  const std::vector<uint8_t> reference(480, 120), scan(480, 90);
  const LineStats r = ComputeLineStats(reference.data(), 480);
  EXPECT_EQ(r.average, 120);
  EXPECT_EQ(r.maximum, 120);
  EXPECT_EQ(r.minimum, 120);
  EXPECT_EQ(ComputeLineStats(scan.data(), 480).average, 90);

  const uint8_t mixed[] = {10, 255, 0, 4, 99};
  const LineStats m = ComputeLineStats(mixed, 4);
  // (10 + 255 + 0 + 4) / 4 = 269 / 4, truncated to 67; the fifth sample lies outside n.
  EXPECT_EQ(m.average, 67) << "integer average of the first four";
  EXPECT_EQ(m.maximum, 255);
  EXPECT_EQ(m.minimum, 0);
  const LineStats none = ComputeLineStats(mixed, 0);
  // An n of 0 yields 0 in all three fields.
  EXPECT_EQ(none.average + none.maximum + none.minimum, 0);
}

TEST(WaveView, FullScaleReachesTheTopAndSamplesSpreadOverTheWidth) {
  WaveView view;
  EXPECT_FALSE(view.Drawable());
  view.SetScale(480, 300);
  ASSERT_TRUE(view.Drawable());
  const struct {
    int sample, value, x, y;
  } cases[] = {{0, 0, 0, 150}, {0, 300, 0, 0}, {240, 150, 120, 75}, {479, 120, 239, 90}, {10, 400, 5, -50}};
  for (const auto& c : cases) {
    const WavePoint p = view.Point(c.sample, c.value, 240, 150);
    EXPECT_EQ(p.x, c.x) << c.sample << "," << c.value;
    EXPECT_EQ(p.y, c.y) << c.sample << "," << c.value;
  }
  view.SetScale(0, 300);
  EXPECT_FALSE(view.Drawable()) << "a zero key width draws nothing";
}

TEST(StatusPanes, TheFirstStretchesTheOthersAreSizedByTheirTexts) {
  EXPECT_TRUE(kStatusPanes[0].stretch);
  const char* sizing[] = {"**********", "******", "******"};
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(kStatusPanes[size_t(i)].stretch);
    EXPECT_STREQ(PollTextName(kStatusPanes[size_t(i)].sizingTextId), sizing[i - 1]);
  }
}

}  // namespace
