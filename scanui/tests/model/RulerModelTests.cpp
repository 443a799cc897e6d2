/*
 * Checks RulerModel, the horizontal and vertical rulers beside the preview. It covers the tick
 * scale chosen for each zoom and unit, the label positions, and a marker whose position is saved
 * as thousandths through PreviewYPos. The position is kept in ruler pixels at zoom 1 and converted
 * to inches over 12 in of height. SetView supplies the scroll and zoom that the drag, marker and
 * auto-scroll results depend on.
 */
#include <gtest/gtest.h>

#include "RulerModel.h"

namespace {

// The delivered skin's rulers.
RulerModel Horizontal() { return RulerModel(157, 18); }
RulerModel Vertical() { return RulerModel(18, 206); }

TEST(RulerModel, ScalePerZoomAndUnit) {
  struct Case {
    int zoom;
    bool inches;
    int ticksPerUnit, labelEvery, mediumEvery;
  } cases[] = {
      {1, false, 1, 5, 0}, {2, false, 1, 5, 0}, {4, false, 5, 1, 0}, {8, false, 10, 1, 5},
      {1, true, 2, 1, 0},  {2, true, 4, 1, 0},  {4, true, 8, 1, 4},  {8, true, 8, 1, 4},
  };
  // Centimetres go from one tick per cm, labelled every 5, up to 10 ticks per cm with a medium
  // tick every 5; inches go from 2 to 8 ticks per inch.
  for (const Case& c : cases) {
    RulerModel ruler = Horizontal();
    ruler.SetUnit(c.inches);
    ruler.SetView(0, 0, c.zoom);
    const RulerScale scale = ruler.Scale();
    EXPECT_EQ(scale.ticksPerUnit, c.ticksPerUnit) << c.zoom << c.inches;
    EXPECT_EQ(scale.labelEvery, c.labelEvery) << c.zoom << c.inches;
    EXPECT_EQ(scale.mediumEvery, c.mediumEvery) << c.zoom << c.inches;
    // The horizontal ruler spans 23 cm, or 9.055 in, so the spacing is its length times the zoom,
    // divided by the number of ticks across that span.
    const double field = c.inches ? 9.055118110236 : 23.0;
    EXPECT_DOUBLE_EQ(scale.spacing, 157.0 * c.zoom / (c.ticksPerUnit * field));
    // The integer division 18 / 4 gives 4, so long ticks are 12 pixels.
    EXPECT_EQ(scale.longLength, 3 * (18 / 4));
  }
  RulerModel vertical = Vertical();
  vertical.SetView(0, 0, 2);
  // With no SetUnit call the ruler is in inches. The vertical ruler spans 12 in, so zoom 2 puts
  // 412 pixels over 48 ticks.
  EXPECT_DOUBLE_EQ(vertical.Scale().spacing, 412.0 / (4 * 12.0));
}

TEST(RulerModel, CentimetreLabelsAtZoomOne) {
  RulerModel ruler = Horizontal();
  ruler.SetUnit(false);
  std::vector<int> labels, at;
  for (const RulerTick& tick : ruler.Ticks()) {
    if (tick.at >= 157 || tick.label < 0) continue;
    labels.push_back(tick.label);
    at.push_back(tick.at);
  }
  EXPECT_EQ(labels, (std::vector<int>{0, 5, 10, 15, 20}));
  // Labels sit at truncated pixel positions: 5 × 157 / 23 ≈ 34.1 gives 34.
  EXPECT_EQ(at[1], static_cast<int>(5 * 157 / 23.0));
  const std::vector<RulerTick> ticks = ruler.Ticks();
  EXPECT_EQ(ticks[1].length, 18 / 4) << "short between labels";
  EXPECT_GE(ticks.back().at, 2 * 157 - 7) << "the strip is twice the zoomed length";
}

TEST(RulerModel, PreviewYPosReadAndWritten) {
  struct Case {
    bool present;
    int stored;
    double position;
    int written;
  } cases[] = {
      {true, 203863, 203.863, 203863}, {true, 1000, 3.0, 3000},   {true, 300000, 205.0, 205000},
      {true, -7, 3.0, 3000},           {false, 0, 205.0, 205000},
  };
  for (const Case& c : cases) {
    RulerModel ruler = Vertical();
    // Stored thousandths are clamped to 3000 through 205000 when read. When the value is absent
    // the default follows the ruler's height, which gives 205 for this 206-pixel ruler.
    ruler.LoadPosition(c.present, c.stored);
    EXPECT_DOUBLE_EQ(ruler.Position(), c.position) << c.stored;
    EXPECT_EQ(ruler.PreviewYPos(), c.written) << c.stored;
  }
  RulerModel small(18, 150);
  small.LoadPosition(false, 0);
  EXPECT_DOUBLE_EQ(small.Position(), 150.0) << "absent: the ruler's height";
  // Every thousandth survives a save and a load.
  for (int stored = 3000; stored <= 205000; ++stored) {
    RulerModel ruler = Vertical();
    ruler.LoadPosition(true, stored);
    ASSERT_EQ(ruler.PreviewYPos(), stored);
  }
}

TEST(RulerModel, UnitAndInches) {
  RulerModel ruler = Vertical();
  ruler.LoadPosition(true, 103000);
  // 103 of 206 pixels, over 12 in, is 6 in.
  EXPECT_DOUBLE_EQ(ruler.GetPositionInches(), 6.0);
  ruler.SetUnit(false);
  ruler.SetUnit(true);
  EXPECT_NEAR(ruler.Position(), 103.0, 1e-9) << "toggling the unit twice keeps the marker";
  ruler.SetPositionInches(11.7);
  EXPECT_NEAR(ruler.Position(), 206 * 11.7 / 12, 1e-9);
  EXPECT_EQ(Horizontal().GetPositionInches(), 0.0);
}

TEST(RulerModel, MarkerHidesAtTheEnds) {
  RulerModel vertical = Vertical(), horizontal = Horizontal();
  vertical.SetMarker(30, 100);
  EXPECT_EQ(vertical.MarkerY(), 100);
  // The marker hides, with both coordinates 0, at the first and last pixel and anywhere outside
  // the ruler.
  for (int y : {0, 205, 300, -3}) {
    vertical.SetMarker(30, y);
    EXPECT_EQ(vertical.MarkerX(), 0) << y;
    EXPECT_EQ(vertical.MarkerY(), 0) << y;
  }
  horizontal.SetMarker(156, 40);
  EXPECT_EQ(horizontal.MarkerX(), 0);
  horizontal.SetMarker(155, 40);
  EXPECT_EQ(horizontal.MarkerX(), 155);
}

TEST(RulerModel, MarkerDragAndAutoScroll) {
  RulerModel ruler = Vertical();
  ruler.LoadPosition(true, 100000);
  ruler.SetView(0, -40, 2);
  // With position 100, zoom 2 and scroll -40 the marker's top is at 151; a point 12 pixels lower
  // misses it.
  EXPECT_EQ(ruler.MarkerTop(), 151);
  EXPECT_TRUE(ruler.OnMarker(5, 151));
  EXPECT_FALSE(ruler.OnMarker(5, 163));
  // A 10-pixel drag at zoom 2 moves the position by 5.
  ruler.DragBy(10);
  EXPECT_DOUBLE_EQ(ruler.Position(), 105.0);
  EXPECT_EQ(ruler.PreviewLineY(), 210 - 40 - 2);
  EXPECT_FALSE(ruler.AutoScroll(false, 0, 100)) << "already at the top";
  // Auto-scroll moves down only while below the limit it is given; at 100 of 100 it refuses.
  EXPECT_TRUE(ruler.AutoScroll(true, 97, 100));
  EXPECT_DOUBLE_EQ(ruler.Position(), (210 + 2) / 2.0) << "the step shrinks to the range left";
  EXPECT_FALSE(ruler.AutoScroll(true, 100, 100));
}

}  // namespace
