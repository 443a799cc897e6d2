// The debug dialog's view of the optical-key detector's lines: the key
// zones in green, the reference line in cyan, the scanned line in yellow,
// and an edit field at its bottom-right corner that shows the sample under
// the mouse.
#pragma once

#include "DebugDialogModel.h"
#include "ScanLinePlot.h"
#include "Window.h"

class CScanLineWnd : public Window {
 public:
  explicit CScanLineWnd(PollProperties& poll) : poll_(poll) {}
  // A visible child "WaveWnd" with id 5000 over rect of the parent.
  bool Create(HWND parent, const RECT& rect);
  ScanLinePlot Plot() const;

 protected:
  bool OnCreate() override;
  bool OnPaint() override;
  bool OnEraseBackground(HDC) override { return true; }
  bool OnMouseMove(UINT, POINT point) override;

 private:
  void DrawLine(HDC dc, const ScanLinePlot& plot, const uint8_t* line, int samples, COLORREF colour) const;

  PollProperties& poll_;
  HWND reading_ = nullptr;
};
