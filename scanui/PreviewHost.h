// What the preview asks of the scan dialog and of the preview imaging: the
// displays it updates and the image work that follows a change of areas.
#pragma once

#include "ScanRecords.h"

class PreviewHost {
 public:
  virtual ~PreviewHost() = default;
  // Whether the dialog found the scanner connected (areas are saved only then).
  virtual bool ScannerConnected() = 0;
  // The area size in hundredths of the ruler's unit and the image estimate.
  virtual void ShowAreaSize(int width, int height, double bytes) = 0;
  // The settings panel and the image-type and resolution displays.
  virtual void ShowRequest(const ScanRequest& request) = 0;
  virtual void LoadPreviewCache() = 0;
  virtual void SavePreviewCache() = 0;
  // Re-renders the display image and, when asked, rebuilds the variations.
  virtual void Refresh(bool render, bool variations) = 0;
  virtual void CopyToVariations(const ScanRequest& request) = 0;
  virtual void ApplyAutoArea(bool on) = 0;
};
