/*
 * Computes a tracker's handle boxes, its drawn extent, hit codes and cursor indices from the
 * stored rectangle and style bits. The rectangle may be reversed, so most measures normalise it
 * first, and NormalizeHit maps a handle to the one it really is. AdjustRect runs after a drag has
 * moved edges and keeps at least kTrackerMinimumSize between them.
 */
#include "TrackerGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Each handle sits on the left or right edge and the top or bottom edge. The centre flags move it
// to the middle of that side, and an offset of -1 pulls it one handle size inside. The inverted
// fields name the handle it becomes when that axis is reversed.
struct HandleInfo {
  bool rightEdge, bottomEdge;  // x edge, y edge
  int centreX, centreY, handleX, handleY, invertedX, invertedY;
};

constexpr HandleInfo kHandles[8] = {
    {false, false, 0, 0, 0, 0, 1, 3}, {true, false, 0, 0, -1, 0, 0, 2}, {true, true, 0, 0, -1, -1, 3, 1},
    {false, true, 0, 0, 0, -1, 2, 0}, {false, false, 1, 0, 0, 0, 4, 6}, {true, false, 0, 1, -1, 0, 7, 5},
    {false, true, 1, 0, 0, -1, 6, 4}, {false, false, 0, 1, 0, 0, 5, 7},
};

bool HasLine(unsigned style) { return (style & (kTrackerSolidLine | kTrackerDottedLine)) != 0; }

}  // namespace

UiRect Normalized(const UiRect& rect) {
  return UiRect{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                std::max(rect.top, rect.bottom)};
}

UiRect Inflated(const UiRect& rect, int by) {
  return UiRect{rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

bool Contains(const UiRect& rect, UiPoint point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

int TrackerGeometry::HandleSize(const UiRect& rect) const {
  int size = kTrackerHandleSize;
  if (!(style_ & kTrackerResizeOutside)) {
    const int smaller = std::min(std::abs(rect.Width()), std::abs(rect.Height()));
    // Inside handles shrink to half the smaller side: on a rectangle 8 wide they are 4 pixels.
    if (2 * size > smaller) size = smaller / 2;
  }
  return size;
}

unsigned TrackerGeometry::HandleMask() const {
  // The four corners are always active. Bits 4 and 6 (top and bottom) are added only when the
  // width exceeds three handles plus 4, which is more than 19 pixels at size 5. Bits 5 and 7
  // follow the same rule for the height.
  unsigned mask = 0x0F;
  const int size = HandleSize();
  if (std::abs(rect_.Width()) - 3 * size > 4) mask |= 0x50;
  if (std::abs(rect_.Height()) - 3 * size > 4) mask |= 0xA0;
  return mask;
}

UiRect TrackerGeometry::TrueRect() const {
  UiRect rect = Normalized(rect_);
  int grow = 0;
  // Outside handles and a hatched border reach beyond the rectangle, and a line adds one more
  // pixel.
  if (style_ & (kTrackerResizeOutside | kTrackerHatchedBorder)) grow += HandleSize() - 1;
  if (HasLine(style_)) grow += 1;
  return Inflated(rect, grow);
}

UiRect TrackerGeometry::HandleRect(int handle) const {
  UiRect rect = Normalized(rect_);
  if (HasLine(style_)) rect = Inflated(rect, 1);
  const int size = HandleSize();
  if (style_ & kTrackerResizeOutside) rect = Inflated(rect, size - 1);
  const HandleInfo& info = kHandles[NormalizeHit(handle)];
  // For {20, 20, 60, 60} without a line and with inside handles of 5, handle 2 gives left = 60 - 5
  // = 55, so its box is {55, 55, 60, 60}.
  const int left =
      (info.rightEdge ? rect.right : rect.left) + size * info.handleX + info.centreX * (rect.Width() - size) / 2;
  const int top =
      (info.bottomEdge ? rect.bottom : rect.top) + size * info.handleY + info.centreY * (rect.Height() - size) / 2;
  return UiRect{left, top, left + size, top + size};
}

int TrackerGeometry::HitTest(UiPoint point) const {
  if (!Contains(TrueRect(), point)) return kHitNothing;
  if (!Resizable()) return kHitMiddle;
  const unsigned mask = HandleMask();
  // Handles are tested in index order, so a corner wins where it overlaps a side handle.
  for (int handle = 0; handle < 8; ++handle) {
    if ((mask & (1u << handle)) && Contains(HandleRect(handle), point)) return handle;
  }
  // With a hatched border, the whole drawn extent outside the handles counts as the middle;
  // otherwise only the rectangle grown by one pixel does.
  if (style_ & kTrackerHatchedBorder) return kHitMiddle;
  return Contains(Inflated(Normalized(rect_), 1), point) ? kHitMiddle : kHitNothing;
}

int TrackerGeometry::NormalizeHit(int hit) const {
  if (hit < 0 || hit >= kHitMiddle) return hit;
  // Both flips apply in turn: with both axes reversed, hit 0 becomes 1 and then 2, the
  // bottom-right corner.
  if (rect_.Width() < 0) hit = kHandles[hit].invertedX;
  if (rect_.Height() < 0) hit = kHandles[hit].invertedY;
  return hit;
}

int TrackerGeometry::CursorAt(UiPoint point) const {
  const int hit = NormalizeHit(HitTest(point));
  if (hit == kHitNothing) return -1;
  // Cursor 9 marks a middle hit on the border rather than inside the rectangle.
  if (hit == kHitMiddle && !Contains(Normalized(rect_), point)) return 9;
  return hit;
}

void TrackerGeometry::AdjustRect(int hit, UiRect& rect, bool allowInversion) const {
  if (hit < 0 || hit >= kHitMiddle) return;
  const HandleInfo& info = kHandles[hit];
  // A side handle has a centre flag on the axis it does not move, so that axis is left alone.
  const bool movesX = info.centreX == 0, movesY = info.centreY == 0;
  // With left fixed at 20, a right edge of 25 (size 5) is pushed to 30. With inversion allowed, 5
  // (size -15) stays as it is, while 15 (size -5) becomes 10.
  const auto keep = [&](int32_t& moving, int32_t fixed, bool movingIsHigh) {
    const int size = movingIsHigh ? moving - fixed : fixed - moving;
    if (size >= kTrackerMinimumSize || (allowInversion && size < 0 && -size >= kTrackerMinimumSize)) return;
    if (allowInversion && size < 0) {
      moving = movingIsHigh ? fixed - kTrackerMinimumSize : fixed + kTrackerMinimumSize;
      return;
    }
    moving = movingIsHigh ? fixed + kTrackerMinimumSize : fixed - kTrackerMinimumSize;
  };
  if (movesX) {
    if (info.rightEdge)
      keep(rect.right, rect.left, true);
    else
      keep(rect.left, rect.right, false);
  }
  if (movesY) {
    if (info.bottomEdge)
      keep(rect.bottom, rect.top, true);
    else
      keep(rect.top, rect.bottom, false);
  }
}
