// The scan dialog object of a library that has no dialog window to make: it
// keeps the scan quality and the stop flag that the session reads, has no
// scan areas, and refuses to create a window.
#pragma once

#include "ScanDialogLink.h"

class WindowlessScanDialog : public ScanDialogLink {
 public:
  bool WindowExists() override { return false; }
  WindowHandle CreateUI(WindowHandle, int) override { return nullptr; }
  int DestroyUI() override { return 0; }
  void RunModal() override {}
  int AreaCount() override { return 0; }
  ScanRequest* AreaRequest(int) override { return nullptr; }
  int ScanQuality() override { return quality_; }
  void SetScanQuality(int quality) override { quality_ = quality; }
  bool StopRequested() override { return stop_; }
  void ClearStop() override { stop_ = false; }
  void BeginProgress(const ScanRequest&) override {}
  void TakeFocus() override {}
  void ShowProgress(unsigned, const uint8_t*, int, int) override {}
  void EndProgress() override {}
  void FinishScan() override {}
  void ReturnToIdle() override {}

  // What a Stop command would do.
  void RequestStop() { stop_ = true; }

 private:
  int quality_ = 0;
  bool stop_ = false;
};
