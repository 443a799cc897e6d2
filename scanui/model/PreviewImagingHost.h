// What the preview imaging asks of the preview window and the scan dialog:
// the active area's request, the stop flag, the scanning look with its
// progress and live display, the message pump, the vertical ruler's marker,
// the shown size of the preview, the area that the automatic area sets, the
// variation buttons' pictures and repaints.
#pragma once

#include <cstdint>
#include <vector>

#include "PreviewImage.h"
#include "ScanRecords.h"

class PreviewImagingHost {
 public:
  virtual ~PreviewImagingHost() = default;

  // The active area's request; null without an active area.
  virtual ScanRequest* ActiveRequest() = 0;
  virtual bool StopRequested() = 0;

  // The dialog's scanning look around a preview scan; with the live display
  // the rows of the preview request are shown as they arrive.
  virtual void BeginScanningLook(bool liveDisplay, const ScanRequest& preview) = 0;
  virtual void ShowLiveRows(const uint8_t* rows, int count, int lineBytes) = 0;
  virtual void SetProgress(unsigned percent) = 0;
  virtual void EndScanningLook(bool liveDisplay) = 0;
  // Dispatches every waiting message of the thread.
  virtual void PumpMessages() = 0;

  // The vertical ruler's marker in inches; 0 or less when there is none.
  virtual double RulerPositionInches() = 0;
  // The size, in window pixels, at which the preview image is shown.
  virtual void ShownSize(int& width, int& height) = 0;
  // The automatic area in window pixels: the active area's numbers become
  // (width, height, x, y) with no scroll offset, its zoom the current zoom,
  // its window is rewritten and copied to the variations, the size display
  // is updated, and the window repainted when asked.
  virtual void SetActiveAreaRect(int x, int y, int width, int height, bool repaint) = 0;

  // The display image changed: the view goes back to its start.
  virtual void ResetView() = 0;
  virtual void Repaint() = 0;
  // Picture 2 of variation button `index`, where that button exists.
  virtual void SetVariationPicture(int index, const PreviewImage& thumbnail) = 0;
};

// The preview cache file at its place (the library's folder + text 2002).
class PreviewCacheStore {
 public:
  virtual ~PreviewCacheStore() = default;
  // The file's bytes; none when it is missing or cannot be read.
  virtual bool Read(std::vector<uint8_t>& bytes) = 0;
  // Creates or truncates the file and writes the bytes.
  virtual bool Write(const std::vector<uint8_t>& bytes) = 0;
};
