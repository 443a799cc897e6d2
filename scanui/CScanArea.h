// The tracker of one scan area: draws and drags the area whose request and
// numbers the preview's model holds.
#pragma once

#include "CSelectTracker.h"
#include "ScanAreaModel.h"

class CScanArea : public CSelectTracker {
 public:
  explicit CScanArea(ScanAreaModel& area) : CSelectTracker(area.Tracker()), area_(area) {}

  void SetSelected(bool on) { area_.SetSelected(on); }
  ScanAreaModel& Area() const { return area_; }

 private:
  ScanAreaModel& area_;
};
