// The geometry of a rectangle tracker: its handles, the border it draws round
// the rectangle, hit tests and the minimum size a drag keeps.
#pragma once

#include "UiGeometry.h"

enum TrackerStyle : unsigned {
  kTrackerSolidLine = 1,
  kTrackerDottedLine = 2,
  kTrackerHatchedBorder = 4,
  kTrackerResizeInside = 8,
  kTrackerResizeOutside = 16,
  kTrackerHatchInside = 32,
};

// Hit codes: handles 0-7 (corners clockwise from top-left, then top, right,
// bottom, left), 8 inside or on the border, -1 outside.
constexpr int kHitNothing = -1;
constexpr int kHitMiddle = 8;
constexpr int kTrackerHandleSize = 5;
constexpr int kTrackerMinimumSize = 2 * kTrackerHandleSize;

UiRect Normalized(const UiRect& rect);
UiRect Inflated(const UiRect& rect, int by);
bool Contains(const UiRect& rect, UiPoint point);

class TrackerGeometry {
 public:
  TrackerGeometry(const UiRect& rect, unsigned style) : rect_(rect), style_(style) {}

  UiRect& Rect() { return rect_; }
  const UiRect& Rect() const { return rect_; }
  unsigned Style() const { return style_; }
  void SetStyle(unsigned style) { style_ = style; }
  bool Resizable() const { return (style_ & (kTrackerResizeInside | kTrackerResizeOutside)) != 0; }

  // The handles' size for the rectangle: smaller than the member only for
  // inside handles on a narrow rectangle.
  int HandleSize(const UiRect& rect) const;
  int HandleSize() const { return HandleSize(rect_); }
  unsigned HandleMask() const;
  // The rectangle with everything the tracker draws round it.
  UiRect TrueRect() const;
  UiRect HandleRect(int handle) const;
  int HitTest(UiPoint point) const;
  // The handle that a hit on a reversed rectangle really is.
  int NormalizeHit(int hit) const;
  // The cursor index for a point (0-9), -1 when none applies.
  int CursorAt(UiPoint point) const;
  // Keeps the minimum size after the hit's edges moved.
  void AdjustRect(int hit, UiRect& rect, bool allowInversion) const;

 private:
  UiRect rect_;
  unsigned style_;
};
