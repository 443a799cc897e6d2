// The seam through which the scan user-interface functions reach the one scan
// dialog object: its scan areas, scan quality and stop flag (which exist
// whether or not its window does), its window's creation, modal run and
// destruction, and the progress and idle steps of a scan shown in it. The
// application object makes the dialog object at start-up and deletes it at
// shut-down (ScanDialogFactory.h).
#pragma once

#include <cstdint>

#include "ScanRecords.h"

using WindowHandle = void*;

class ScanDialogLink {
 public:
  virtual ~ScanDialogLink() = default;

  // Whether the dialog window exists now.
  virtual bool WindowExists() = 0;
  // Makes the modeless dialog window (CScanDlg::CreateUI); null on failure.
  virtual WindowHandle CreateUI(WindowHandle parent, int preset) = 0;
  // Destroys the window; the dialog's destroy step runs. Its result.
  virtual int DestroyUI() = 0;
  // Runs the dialog modally (stand-alone mode) until it closes.
  virtual void RunModal() = 0;

  // The scan areas of the preview; 0 when there is no preview window.
  virtual int AreaCount() = 0;
  // The request of area `index`; null outside the list and while the window
  // does not exist. Valid until the areas change or the window is destroyed.
  virtual ScanRequest* AreaRequest(int index) = 0;

  virtual int ScanQuality() = 0;
  virtual void SetScanQuality(int quality) = 0;

  // The Stop command's flag.
  virtual bool StopRequested() = 0;
  virtual void ClearStop() = 0;

  // A scan shown in the dialog: the progress image prepared for the area's
  // request, the keyboard focus (so that Esc reaches Stop), the progress bar
  // and the lines drawn into the progress image, and at the end the bar to 0
  // with the image discarded.
  virtual void BeginProgress(const ScanRequest& area) = 0;
  virtual void TakeFocus() = 0;
  virtual void ShowProgress(unsigned percent, const uint8_t* lines, int count, int lineBytes) = 0;
  virtual void EndProgress() = 0;
  // The end-of-scan step (CScanDlg::FinishScan: controls idle, UIAct -1).
  virtual void FinishScan() = 0;
  // Back to idle after a transfer session (SetScanningState off with the
  // progress window, the progress bar's text face).
  virtual void ReturnToIdle() = 0;
};
