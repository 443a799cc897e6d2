/*
 * Checks PreviewModel, the geometry behind a 157 by 206 pixel preview window. Scan areas are held
 * as pixel numbers (width, height, x, y) and as request windows in inches. The tests check that
 * the two stay in step through zoom, scroll, tracker drags and paper sizes. Each test starts from
 * the fixture's single area at 100 dpi. Most zoom and scroll tests first call SetToolMode(0),
 * because under the default tool ZoomAt refuses. The expected values follow the window spanning 23
 * cm across and 30.48 cm (12 in) down.
 */
#include <gtest/gtest.h>

#include "PreviewModel.h"
#include "TrackerDrag.h"

namespace {

// The delivered skin's preview window.
constexpr int kWidth = 157, kHeight = 206;

class PreviewModelTest : public testing::Test {
 protected:
  // AddScanArea with empty arguments gives every test one area that is also the current one.
  PreviewModelTest() : model(kWidth, kHeight) {
    model.defaultRequest.Param.Resolution = 100;
    model.AddScanArea(nullptr, 0, 0, 0, 0, 1);
  }
  // Collects each area's AreaSeq in list order. A lone area reads 0; with several areas they read
  // 1, 2 and so on, with the last one as -1.
  std::vector<int> Sequence() const {
    std::vector<int> fields;
    for (const auto& area : model.Areas()) fields.push_back(area->request.Param.AreaSeq);
    return fields;
  }
  PreviewModel model;
};

TEST_F(PreviewModelTest, PageAndNumbering) {
  EXPECT_EQ(model.PageWidth(), 147);
  EXPECT_EQ(model.PageHeight(), 200);
  EXPECT_EQ(Sequence(), (std::vector<int>{0}));
  model.AddScanArea(nullptr, 0, 0, 0, 0, 1);
  const ScanAreaModel& third = model.AddScanArea(nullptr, 0, 0, 0, 0, 1);
  EXPECT_EQ(Sequence(), (std::vector<int>{1, 2, -1}));
  // The third added area sits at x and y 30, and after three areas CascadeOffset reads 15.
  EXPECT_EQ(third.numbers, (AreaNumbers{80, 80, 30, 30})) << "cascade of 5 per added area";
  EXPECT_EQ(model.CascadeOffset(), 15);
  // Deleting the two active areas leaves one area, whose sequence falls back to 0.
  EXPECT_TRUE(model.DeleteActiveArea());
  EXPECT_TRUE(model.DeleteActiveArea());
  EXPECT_EQ(Sequence(), (std::vector<int>{0}));
  EXPECT_FALSE(model.DeleteActiveArea()) << "the last area stays";
  EXPECT_EQ(model.Areas().size(), 1u);
}

TEST_F(PreviewModelTest, DeleteWithoutSelectionAndEmptyReplacementChangeNothing) {
  model.AddScanArea(nullptr, 0, 0, 0, 0, 1);
  // With no area selected, deleting fails and an empty request list is refused, so both leave the
  // two areas as they were.
  model.SelectArea(nullptr);
  EXPECT_FALSE(model.DeleteActiveArea());
  EXPECT_EQ(model.Areas().size(), 2u);
  EXPECT_FALSE(model.SetAreasFromRequests({}, true));
  EXPECT_EQ(model.Areas().size(), 2u);
  // Index 2 is past the two areas, so the selection fails and no request stays active.
  EXPECT_FALSE(model.SelectAreaByIndex(2));
  EXPECT_EQ(model.GetActiveRequest(), nullptr);
}

TEST_F(PreviewModelTest, SetAreasFromRequestsMapsInchesToPixels) {
  ScanRequest a{}, b{};
  a.Param.Right = 1.0f;
  a.Param.Bottom = 2.0f;
  b.Param.Left = 4.0f;
  b.Param.Top = 6.0f;
  b.Param.Right = 8.5f;
  b.Param.Bottom = 11.7f;
  // The inches flag leaves the pixel numbers unchanged, so both passes expect the same results.
  // For example, 1 in across is 157 / 9.055 ≈ 17.3, giving 17 pixels; 2 in down is 206 / 12 × 2 ≈
  // 34.3, giving 34; a Left of 4 in gives 69.
  for (bool inches : {true, false}) {
    ASSERT_TRUE(model.SetAreasFromRequests({a, b}, inches));
    ASSERT_EQ(model.Areas().size(), 2u);
    EXPECT_EQ(model.Areas()[0]->numbers, (AreaNumbers{17, 34, 0, 0})) << inches;
    EXPECT_EQ(model.Areas()[1]->numbers.x, 69) << inches;
    // The last request becomes the active area, and its sequence is -1.
    EXPECT_EQ(model.Current(), model.Areas()[1].get());
    EXPECT_EQ(Sequence(), (std::vector<int>{1, -1}));
  }
}

// Hit codes 0 to 3 are the corners clockwise from top-left, 4 to 7 are the top, right, bottom and
// left edges, and 8 or -1 is the whole area. Each hit writes only the edges it moves. A moved
// right or bottom edge is the stored Left or Top plus the width or height, so hit 1 gives 1 + w.
TEST_F(PreviewModelTest, AreaWindowRowsPerHit) {
  ScanAreaModel& area = *model.Current();
  area.numbers = AreaNumbers{68, 100, 34, 50};
  // Pixels become inches as 23 cm over 157 pixels across and 30.48 cm over 206 down, times
  // 0.39370078 inches per centimetre. For example, x = 34 pixels is about 4.98 cm, or 1.96 in.
  const float x = 34 * 23.0f / kWidth * 0.39370078f, w = 68 * 23.0f / kWidth * 0.39370078f;
  const float y = 50 * 30.48f / kHeight * 0.39370078f, h = 100 * 30.48f / kHeight * 0.39370078f;
  struct Case {
    int hit;
    float left, top, right, bottom;  // -9: not written
  } cases[] = {
      {0, x, y, -9, -9},       {1, -9, y, 1 + w, -9},    {2, -9, -9, 1 + w, 2 + h}, {3, x, -9, -9, 2 + h},
      {4, -9, y, -9, -9},      {5, -9, -9, 1 + w, -9},   {6, -9, -9, -9, 2 + h},    {7, x, -9, -9, -9},
      {8, x, y, x + w, y + h}, {-1, x, y, x + w, y + h},
  };
  for (const Case& c : cases) {
    // Setting Left 1, Top 2 and -9 on the far edges shows which edges each hit leaves unwritten.
    area.request.Param.Left = 1;
    area.request.Param.Top = 2;
    area.request.Param.Right = area.request.Param.Bottom = -9;
    model.UpdateAreaWindow(area, c.hit);
    const ScanParamBlock& p = area.request.Param;
    // The unary plus hands EXPECT_FLOAT_EQ a plain value rather than the field itself.
    EXPECT_FLOAT_EQ(+p.Left, c.left == -9 ? 1 : c.left) << c.hit;
    EXPECT_FLOAT_EQ(+p.Top, c.top == -9 ? 2 : c.top) << c.hit;
    EXPECT_FLOAT_EQ(+p.Right, c.right) << c.hit;
    EXPECT_FLOAT_EQ(+p.Bottom, c.bottom) << c.hit;
  }
}

TEST_F(PreviewModelTest, TrackerMappingIsExactBothWays) {
  ScanAreaModel& area = *model.Current();
  EXPECT_FALSE(model.ZoomAt(true, {})) << "the area tool does not zoom";
  model.SetToolMode(0);
  ASSERT_TRUE(model.ZoomAt(true, {60, 60}));
  // The trackers are rebuilt from the zoomed numbers. Reading them back under any hit code, with
  // no drag, must return the same numbers exactly.
  model.RecomputeTrackerRects();
  const AreaNumbers before = area.numbers;
  for (int hit = -1; hit <= 8; ++hit) {
    model.TakeNumbersFromTracker(area, hit);
    EXPECT_EQ(area.numbers, before) << "a click without movement changes nothing, hit " << hit;
  }
  const UiRect rect = area.Tracker().Rect();
  // Dragging the bottom-right handle (hit 2) by +7, -3 changes only width and height, pixel for
  // pixel, even at zoom 2.
  TrackerDrag drag(area.Tracker(), 2, {rect.right, rect.bottom}, false);
  drag.MoveTo({rect.right + 7, rect.bottom - 3});
  model.TakeNumbersFromTracker(area, 2);
  EXPECT_EQ(area.numbers.width, before.width + 7);
  EXPECT_EQ(area.numbers.height, before.height - 3);
  EXPECT_EQ(area.numbers.x, before.x);
  // The top-left handle (hit 0) moves x and y and resizes from the other side, so the totals
  // become width +7 +6 = +13 and height -3 -2 = -5.
  TrackerDrag left(area.Tracker(), 0, {rect.left, rect.top}, false);
  left.MoveTo({rect.left - 6, rect.top + 2});
  model.TakeNumbersFromTracker(area, 0);
  EXPECT_EQ(area.numbers, (AreaNumbers{int16_t(before.width + 13), int16_t(before.height - 5), int16_t(before.x - 6),
                                       int16_t(before.y + 2)}));
}

TEST_F(PreviewModelTest, NestedAreasPickTheInnerOne) {
  ScanAreaModel& outer = *model.Current();
  ScanAreaModel& inner = model.AddScanArea(nullptr, 0, 0, 0, 0, 1);
  inner.numbers = AreaNumbers{20, 20, 40, 40};
  outer.numbers = AreaNumbers{100, 100, 20, 20};
  model.SelectArea(&outer);
  // AreaAt prefers the inner area at a point both areas contain, even though the outer one is
  // active.
  EXPECT_EQ(model.AreaAt({50, 50}), &inner);
  EXPECT_EQ(model.AreaAt({25, 25}), &outer);
  EXPECT_EQ(model.AreaAt({150, 190}), &outer) << "outside every area the active one stays";
}

TEST_F(PreviewModelTest, ZoomLimitsAndTheClickedSpot) {
  model.SetToolMode(0);
  EXPECT_FALSE(model.ZoomAt(false, {10, 10})) << "zoom 1 cannot zoom out";
  const AreaNumbers start = model.Current()->numbers;
  // Zooming in at (50, 60) doubles the zoom and sets the scroll so the clicked page spot stays
  // put: 2 × 50 − 50 = 50.
  ASSERT_TRUE(model.ZoomAt(true, {50, 60}));
  EXPECT_EQ(model.Zoom(), 2);
  EXPECT_EQ(model.ScrollX(), -50);
  EXPECT_EQ(model.ScrollY(), -60);
  EXPECT_EQ(2 * 50 + model.ScrollX(), 50) << "the spot at page x 50 stays under the cursor";
  EXPECT_EQ(model.Current()->numbers.width, 2 * start.width);
  // Two more zoom-ins take the zoom to 8, which is the limit.
  ASSERT_TRUE(model.ZoomAt(true, {0, 0}));
  ASSERT_TRUE(model.ZoomAt(true, {0, 0}));
  const int scrollX = model.ScrollX();
  EXPECT_FALSE(model.ZoomAt(true, {30, 30})) << "zoom 8 cannot zoom in";
  EXPECT_EQ(model.Zoom(), 8);
  EXPECT_EQ(model.ScrollX(), scrollX);
  // The horizontal scroll stays within the zoomed page width less the window width.
  EXPECT_GE(model.ScrollX(), -std::abs(8 * 147 - kWidth));
  // Three zoom-outs return to zoom 1 with scroll 0 and the area's numbers exactly as they started,
  // so the repeated halving loses nothing.
  for (int i = 0; i < 3; ++i) model.ZoomAt(false, {0, 0});
  EXPECT_EQ(model.Zoom(), 1);
  EXPECT_EQ(model.ScrollX(), 0);
  EXPECT_EQ(model.Current()->numbers, start);
}

// A new preview is shown whole, its areas where they were on the page.
TEST_F(PreviewModelTest, ResetViewGoesBackToZoomOne) {
  model.SetToolMode(0);
  const AreaNumbers start = model.Current()->numbers;
  const ScanRequest window = model.Current()->request;
  ASSERT_TRUE(model.ZoomAt(true, {50, 60}));
  ASSERT_TRUE(model.ZoomAt(true, {10, 10}));
  // ResetView clears zoom and scroll at once and restores the area's zoom-1 numbers, while the
  // request window in inches stays as it was.
  model.ResetView();
  EXPECT_EQ(model.Zoom(), 1);
  EXPECT_EQ(model.ScrollX(), 0);
  EXPECT_EQ(model.ScrollY(), 0);
  EXPECT_EQ(model.Current()->zoom, 1);
  EXPECT_EQ(model.Current()->numbers, start);
  EXPECT_FLOAT_EQ(model.Current()->request.Param.Right, window.Param.Right);
  EXPECT_FALSE(model.HorizontalBarShown());
}

TEST_F(PreviewModelTest, ScrollStepsAndLimits) {
  model.SetToolMode(0);
  model.ZoomAt(true, {0, 0});
  // At zoom 2 a line step moves 5 pixels and a page step 20. Scroll returns whether the position
  // changed.
  EXPECT_TRUE(model.Scroll(true, kLineDown, 0, 16));
  EXPECT_EQ(model.ScrollY(), -5);
  EXPECT_TRUE(model.Scroll(true, kPageDown, 0, 16));
  EXPECT_EQ(model.ScrollY(), -25);
  // A thumb position past the end is clamped to the zoomed page height, less the window height,
  // plus 10 and the last argument: 400 − 206 + 10 + 16 = 220.
  EXPECT_TRUE(model.Scroll(true, kThumbTrack, 1000, 16));
  EXPECT_EQ(model.ScrollY(), -(2 * 200 - kHeight + 10 + 16));
  EXPECT_FALSE(model.Scroll(true, kPageDown, 0, 16));
  EXPECT_TRUE(model.Scroll(false, kLineUp, 0, 16) == false) << "already at the left edge";
}

TEST_F(PreviewModelTest, PaperSizeAndEstimates) {
  model.SetToolMode(0);
  model.ZoomAt(true, {0, 0});
  // Paper size 0 sets an 8.5 by 11 in window. Its pixel width is truncated at zoom 1 before
  // doubling: 157 × 21.59 / 23 ≈ 147.4 becomes 147, then 294.
  model.SetPaperSize(0);
  const ScanAreaModel& area = *model.Current();
  EXPECT_EQ(area.numbers.width, 2 * static_cast<int>(kWidth * 21.59 / 23));
  EXPECT_FLOAT_EQ(+area.request.Param.Right, 8.5f);
  EXPECT_FLOAT_EQ(+area.request.Param.Bottom, 11.0f);
  // Area sizes are given in hundredths: of an inch they are 850 by 1100, and of a centimetre the
  // width is 2159 for 21.59 cm.
  EXPECT_EQ(model.GetAreaSizeHundredths(true), (std::pair<int, int>{850, 1100}));
  EXPECT_EQ(model.GetAreaSizeHundredths(false).first, 2159);

  ScanParamBlock& p = model.Current()->request.Param;
  p.Left = 1;
  p.Right = 2;
  p.Top = 3;
  p.Bottom = 4;
  p.Resolution = 100;
  // The window is one inch square at 100 dpi. The expected byte count differs for each scan mode 0
  // to 4, and mode 4 equals 100 × 100.
  const double expected[] = {30300, 10300, 1550, 1550, 10000};
  for (int mode = 0; mode < 5; ++mode) {
    p.ScanMode = static_cast<int16_t>(mode);
    EXPECT_DOUBLE_EQ(model.EstimateImageBytes(), expected[mode]) << mode;
  }
}

}  // namespace
