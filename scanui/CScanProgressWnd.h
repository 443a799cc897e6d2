// Takes the place of the preview during a scan: zooms open over a snapshot of
// the preview and paints the arriving image lines band by band.
#pragma once

#include <memory>

#include "CUiDib.h"
#include "UiWindow.h"

class CScanProgressWnd : public UiWindow {
 public:
  static constexpr UINT kId = 1047;

  HWND CreateOver(HWND parent, const RECT& rect);
  void TakeSnapshot(HDC previewDc);
  void Zoom(bool closing, int steps);
  // Zooms shut and destroys the window.
  void Close();
  void ShowLines(const CUiDib* image, int left, int top, int right, int bottom, int rowsDone, int newRows);
  void Clear();
  // Dispatches messages until the window has painted (filter 0: all of them;
  // WM_PAINT: only painting, the queue is left alone), or it cannot paint.
  bool PumpUntilPainted(UINT filter);

 protected:
  bool OnCreate() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;
  // The object outlives its window while one of its loops still runs.
  void OnFinalDestroy() override;

 private:
  // Around each loop that dispatches messages, during which the window may
  // be destroyed; the last one to end deletes a window that went.
  void EnterLoop() { ++loops_; }
  void LeaveLoop();

  int loops_ = 0;
  bool windowGone_ = false;
  CUiDib* background_ = nullptr;
  const CUiDib* lines_ = nullptr;
  RECT band_{}, previousBand_{}, zoomRect_{};
  int bandTop_ = 0, newRows_ = 0;
  bool zooming_ = false, painted_ = false;
  std::unique_ptr<OffscreenBitmap> snapshot_, drawing_;
};
