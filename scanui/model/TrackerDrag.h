// One drag of a tracker: the edges the hit moves follow the mouse at the
// offset they had when the button went down.
#pragma once

#include "TrackerGeometry.h"

class TrackerDrag {
 public:
  TrackerDrag(TrackerGeometry& tracker, int hit, UiPoint start, bool allowInversion);

  // Moves the edges to the mouse; true when the rectangle changed.
  bool MoveTo(UiPoint point);
  // Puts the rectangle back as it was before the drag.
  void Cancel() { tracker_.Rect() = original_; }
  bool Changed() const { return !(tracker_.Rect() == original_); }
  const UiRect& Original() const { return original_; }

 private:
  TrackerGeometry& tracker_;
  int hit_;
  bool allowInversion_;
  UiRect original_;
  UiPoint start_;
};
