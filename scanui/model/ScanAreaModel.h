// One scan area of the preview: a tracker that carries the area's scan
// request and its size and offset in preview pixels at the zoom they were
// taken at, relative to the page origin.
#pragma once

#include <cstdint>

#include "ScanRecords.h"
#include "TrackerGeometry.h"

// The style of every area: a hatched border, and handles outside while selected.
constexpr unsigned kScanAreaStyle = kTrackerHatchedBorder | kTrackerResizeOutside;

struct AreaNumbers {
  int16_t width = 0, height = 0, x = 0, y = 0;
  bool operator==(const AreaNumbers& o) const { return width == o.width && height == o.height && x == o.x && y == o.y; }
};

class ScanAreaModel {
 public:
  ScanAreaModel(const UiRect& rect, unsigned style)
      : tracker_(rect, style), selected_((style & kTrackerResizeOutside) != 0) {}

  TrackerGeometry& Tracker() { return tracker_; }
  const TrackerGeometry& Tracker() const { return tracker_; }
  bool Selected() const { return selected_; }
  void SetSelected(bool on);

  ScanRequest request{};
  AreaNumbers numbers;
  int zoom = 1;

 private:
  TrackerGeometry tracker_;
  bool selected_;
};
