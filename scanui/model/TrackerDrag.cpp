/*
 * Applies mouse offsets to the rectangle captured when the drag began, so every move is measured
 * from the start point rather than added step by step.
 */
#include "TrackerDrag.h"

TrackerDrag::TrackerDrag(TrackerGeometry& tracker, int hit, UiPoint start, bool allowInversion)
    : tracker_(tracker), hit_(hit), allowInversion_(allowInversion), original_(tracker.Rect()), start_(start) {}

bool TrackerDrag::MoveTo(UiPoint point) {
  const int dx = point.x - start_.x, dy = point.y - start_.y;
  UiRect rect = original_;
  // Per the hit codes, the corners and sides are sorted into the edges they move: 0, 3 and 7 move
  // the left edge; 1, 2 and 5 move the right.
  const bool left = hit_ == 0 || hit_ == 3 || hit_ == 7, right = hit_ == 1 || hit_ == 2 || hit_ == 5;
  const bool top = hit_ == 0 || hit_ == 1 || hit_ == 4, bottom = hit_ == 2 || hit_ == 3 || hit_ == 6;
  if (hit_ == kHitMiddle) {
    rect = UiRect{original_.left + dx, original_.top + dy, original_.right + dx, original_.bottom + dy};
  } else {
    if (left) rect.left += dx;
    if (right) rect.right += dx;
    if (top) rect.top += dy;
    if (bottom) rect.bottom += dy;
    // Only edge drags are held to the minimum size; a middle drag moves the whole rectangle
    // unchanged.
    tracker_.AdjustRect(hit_, rect, allowInversion_);
  }
  // An unchanged result reports false, so callers can skip redrawing.
  if (rect == tracker_.Rect()) return false;
  tracker_.Rect() = rect;
  return true;
}
