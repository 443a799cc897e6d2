/*
 * Checks the tracker's geometry and dragging on plain rectangles. It covers which resize handles a
 * rectangle shows at a given size, how big they are and how far they reach outside it, and which
 * handle a point hits. It also checks how hits on a reversed rectangle map back to normal handle
 * numbers, and how a drag moves edges, keeps a minimum size and can be cancelled. Hit numbers run
 * 0 to 3 for the corners clockwise from top-left, 4 to 7 for the middles of the top, right, bottom
 * and left sides, 8 for the body and -1 for a miss.
 */
#include <gtest/gtest.h>

#include "TrackerDrag.h"
#include "TrackerGeometry.h"

namespace {

// The style used for a selected area: a hatched border with the handles drawn outside the
// rectangle.
constexpr unsigned kAreaStyle = kTrackerHatchedBorder | kTrackerResizeOutside;

TEST(TrackerGeometry, SideHandlesAppearFromTwentyPixels) {
  // A 19 by 19 rectangle gets only the corners, 0x0F. One more pixel of width adds 0x50 and one
  // more of height adds 0xA0, so each pair of side handles appears once the sides it sits on are
  // 20 long. Corners remain even at 10 by 10.
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 19, 19}, kAreaStyle).HandleMask(), 0x0Fu);
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 20, 19}, kAreaStyle).HandleMask(), 0x5Fu);
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 19, 20}, kAreaStyle).HandleMask(), 0xAFu);
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 40, 40}, kAreaStyle).HandleMask(), 0xFFu);
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 10, 10}, kAreaStyle).HandleMask(), 0x0Fu);
}

TEST(TrackerGeometry, InsideHandlesShrinkOnNarrowRectangles) {
  // Inside handles shrink to 3 on a rectangle only 6 high, while outside handles keep their size
  // of 5.
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 40, 6}, kTrackerResizeInside).HandleSize(), 3);
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 40, 6}, kTrackerResizeOutside).HandleSize(), 5);
  // With outside handles the true extent grows by 4 on each side; a solid line adds one pixel
  // more.
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 40, 40}, kAreaStyle).TrueRect(), (UiRect{-4, -4, 44, 44}));
  EXPECT_EQ(TrackerGeometry(UiRect{0, 0, 40, 40}, kAreaStyle | kTrackerSolidLine).TrueRect(), (UiRect{-5, -5, 45, 45}));
}

TEST(TrackerGeometry, HitTestTable) {
  const TrackerGeometry area(UiRect{20, 20, 60, 60}, kAreaStyle);
  // Outside handles: the 5-pixel handles stand 4 pixels outside the rectangle.
  struct Case {
    UiPoint point;
    int hit;
  } cases[] = {
      {{16, 16}, 0}, {{63, 16}, 1}, {{63, 63}, 2}, {{16, 63}, 3}, {{38, 16}, 4},  {{63, 38}, 5},
      {{38, 63}, 6}, {{16, 38}, 7}, {{40, 40}, 8}, {{17, 30}, 8}, {{15, 40}, -1}, {{70, 70}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(area.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
  // The point (17, 30) hits the body (8), yet on the hatched border it gets a different cursor
  // from the inside.
  EXPECT_EQ(area.CursorAt({17, 30}), 9) << "the hatched border takes the four-way cursor";
  EXPECT_EQ(area.CursorAt({40, 40}), 8);
}

TEST(TrackerGeometry, ReversedRectanglesNormalizeTheirHandles) {
  const TrackerGeometry flippedX(UiRect{60, 20, 20, 60}, kAreaStyle);
  const TrackerGeometry flippedBoth(UiRect{60, 60, 20, 20}, kAreaStyle);
  // Reversing x swaps left and right, such as 0 with 1 and 5 with 7, and leaves top and bottom
  // alone. Reversing both swaps opposite corners and opposite sides.
  const int expectX[8] = {1, 0, 3, 2, 4, 7, 6, 5}, expectBoth[8] = {2, 3, 0, 1, 6, 7, 4, 5};
  for (int hit = 0; hit < 8; ++hit) {
    EXPECT_EQ(flippedX.NormalizeHit(hit), expectX[hit]) << hit;
    EXPECT_EQ(flippedBoth.NormalizeHit(hit), expectBoth[hit]) << hit;
  }
  EXPECT_EQ(flippedBoth.NormalizeHit(8), 8);
  EXPECT_EQ(flippedBoth.NormalizeHit(-1), -1);
  // The top-left handle on screen of a doubly reversed rectangle is its handle 2.
  EXPECT_EQ(flippedBoth.NormalizeHit(flippedBoth.HitTest({16, 16})), 0);
}

TEST(TrackerDrag, EdgesFollowTheMouseAndKeepTheMinimum) {
  TrackerGeometry area(UiRect{20, 20, 60, 60}, kAreaStyle);
  // The bottom-right handle is grabbed at (62, 62). Moving to (69, 65) is a delta of (7, 3), so
  // right goes from 60 to 67 and bottom from 60 to 63.
  TrackerDrag resize(area, 2, {62, 62}, false);
  EXPECT_TRUE(resize.MoveTo({69, 65}));
  EXPECT_EQ(area.Rect(), (UiRect{20, 20, 67, 63})) << "a drag by d moves the edge by d";
  EXPECT_TRUE(resize.MoveTo({0, 0}));
  EXPECT_EQ(area.Rect(), (UiRect{20, 20, 30, 30})) << "past the opposite corner: the minimum";
  resize.Cancel();
  EXPECT_EQ(area.Rect(), (UiRect{20, 20, 60, 60}));
  EXPECT_FALSE(resize.Changed());

  // The left handle dragged to x 100 stops at 50, which is the right edge minus the 10-pixel
  // minimum.
  TrackerDrag left(area, 7, {17, 40}, false);
  left.MoveTo({100, 40});
  EXPECT_EQ(area.Rect(), (UiRect{50, 20, 60, 60}));
  left.Cancel();
  TrackerDrag move(area, 8, {40, 40}, false);
  EXPECT_FALSE(move.MoveTo({40, 40})) << "no movement, no change";
  EXPECT_TRUE(move.MoveTo({35, 50}));
  EXPECT_EQ(area.Rect(), (UiRect{15, 30, 55, 70}));
  // With inversion on, a delta of (-55, -70) from (55, 70) carries right to 0 and bottom to 0,
  // past left and top.
  TrackerDrag inverted(area, 2, {55, 70}, true);
  inverted.MoveTo({0, 0});
  EXPECT_EQ(area.Rect(), (UiRect{15, 30, 0, 0})) << "inversion allowed: a reversed rectangle";
}

}  // namespace
