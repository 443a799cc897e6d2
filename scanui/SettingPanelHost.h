// What the settings panel asks of the scan dialog and its preview after an
// edit of the active request.
#pragma once

#include "ScanRecords.h"

class SettingPanelHost {
 public:
  virtual ~SettingPanelHost() = default;
  // Re-renders the preview's display image and, when asked, its variations.
  virtual void Refresh(bool render, bool variations) = 0;
  // The dialog shows the resolution, the variations take it and the area
  // size display is refreshed.
  virtual void ResolutionChanged(const ScanRequest& request) = 0;
  // The variations take the exposure: all four values, or only `slot`.
  virtual void ExposureChanged(const ScanRequest& request, int slot) = 0;
};
