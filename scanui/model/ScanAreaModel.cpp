/*
 * Toggles the tracker's outside-resize style bit to follow the area's selection.
 */
#include "ScanAreaModel.h"

void ScanAreaModel::SetSelected(bool on) {
  if (on == selected_) return;
  selected_ = on;
  const unsigned style = tracker_.Style();
  tracker_.SetStyle(on ? style | kTrackerResizeOutside : style & ~unsigned{kTrackerResizeOutside});
}
