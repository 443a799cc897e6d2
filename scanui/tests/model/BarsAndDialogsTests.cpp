/*
 * Checks geometry and state models that need no window: progress bar clamping and slide faces,
 * zoom rectangles, tooltip placement, message dialog layout and about box rows.
 */
#include "ProgressBarModel.h"
#include "SmallDialogLayout.h"
#include "TipGeometry.h"
#include "ZoomSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProgressBarModel, PercentAndLine) {
  ProgressBarModel bar;
  // Each case gives an input percent, the stored percent and the line end in a 174-wide bar:
  // values clamp to 0..100, so 150 ends at 167 like 100 does, and 50 ends at 83.
  const int cases[][3] = {{150, 100, 167}, {-5, 0, 0}, {0, 0, 0}, {50, 50, 83}};
  for (const auto& c : cases) {
    bar.SetPercent(c[0]);
    EXPECT_EQ(bar.Percent(), c[1]) << c[0];
    EXPECT_EQ(bar.LineEnd(174), c[2]) << c[0];
  }
}

TEST(ProgressBarModel, FacesSlideOnceEach) {
  ProgressBarModel bar;
  // Asking for the face already in front returns false; each face slides in only once until
  // SlideDone.
  EXPECT_FALSE(bar.ShowTextFace()) << "the text face is shown already";
  EXPECT_TRUE(bar.ShowProgressFace());
  // The slide to the progress face runs from 0 down one pixel per step; the slide back to text
  // runs from -4 up toward 0.
  EXPECT_EQ(bar.SlideOffsets(4), (std::vector<int>{0, -1, -2, -3}));
  bar.SlideDone();
  EXPECT_FALSE(bar.ShowProgressFace());
  EXPECT_FALSE(bar.Animating());
  EXPECT_TRUE(bar.ShowTextFace());
  EXPECT_EQ(bar.SlideOffsets(4), (std::vector<int>{-4, -3, -2, -1}));
}

TEST(ZoomSteps, OpeningEndsOnTheClientClosingWhereTheStepsLead) {
  const std::vector<UiRect> open = ZoomSteps(300, 200, 10, false);
  ASSERT_EQ(open.size(), 10u);
  // Opening step 0 is the centre (150, 100) grown by one step of 300 / 20 = 15 and 200 / 20 = 10.
  EXPECT_EQ(open[0], (UiRect{135, 90, 165, 110})) << "dx 15, dy 10";
  EXPECT_EQ(open[9], (UiRect{0, 0, 300, 200}));
  const std::vector<UiRect> close = ZoomSteps(305, 200, 10, true);
  EXPECT_EQ(close[0], (UiRect{15, 10, 290, 190}));
  // Closing with width 305 still steps by 15 because 305 / 20 truncates, so after 10 steps the
  // rectangle is 150..155 and not a single point.
  EXPECT_EQ(close[9], (UiRect{150, 100, 155, 100}));
  // Zero or negative step counts give no rectangles at all.
  EXPECT_TRUE(ZoomSteps(300, 200, 0, false).empty());
  EXPECT_TRUE(ZoomSteps(300, 200, -3, true).empty());
}

TEST(TipGeometry, SizePlaceAndUnfold) {
  // The tip starts 25 pixels right of and below the point and is 10 wider and 8 taller than its 40
  // × 16 content.
  EXPECT_EQ(TipRect(UiPoint{100, 50}, 40, 16), (UiRect{125, 75, 175, 99}));
  // Heights grow by 3 and end on the full height, without repeating it when it is already a
  // multiple of 3.
  EXPECT_EQ(TipUnfoldHeights(10), (std::vector<int>{0, 3, 6, 9, 10}));
  EXPECT_EQ(TipUnfoldHeights(9), (std::vector<int>{0, 3, 6, 9}));
}

TEST(SmallDialogLayout, MessageDialog) {
  const MessageLayout layout = LayoutMessageDialog(UiSize{300, 16}, UiSize{20, 16}, UiSize{1024, 768});
  EXPECT_EQ(layout.window.Width(), 412);
  EXPECT_EQ(layout.window.Height(), 56);
  EXPECT_EQ(layout.window.left, (1024 - 300 - 20 - 72) / 2);
  EXPECT_EQ(layout.window.top, (768 - 16 - 72) / 2);
  // The OK button is 30 wide and 26 tall, 15 pixels in from the right and top edges.
  EXPECT_EQ(layout.okButton, (UiRect{412 - 15 - 30, 15, 412 - 15, 41}));
  EXPECT_EQ(layout.icon, (UiPoint{20, 12}));
  EXPECT_EQ(layout.text, (UiPoint{57, 20}));
}

TEST(SmallDialogLayout, AboutRows) {
  const AboutRows none = MakeAboutRows(nullptr, "Version", "Driver");
  EXPECT_TRUE(none.connectionLabel.empty() && none.connectionValue.empty());
  EXPECT_TRUE(none.modelLabel.empty() && none.modelValue.empty());
  // With an empty connection field and model Z93, the connection value still shows five asterisks
  // and the model row takes the third argument as its label.
  const ScannerFacts facts{"", "Z93"};
  const AboutRows rows = MakeAboutRows(&facts, "Version", "Driver");
  EXPECT_EQ(rows.connectionValue, "*****");
  EXPECT_EQ(rows.modelValue, "Z93");
  EXPECT_EQ(rows.modelLabel, "Driver");
  EXPECT_EQ(NoticeLineX(100, 300), 100);
  EXPECT_EQ(NoticeLineX(280, 300), 17);
}

}  // namespace
