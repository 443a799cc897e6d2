// The polling debug window's graph: the reference line in yellow and the
// scan line in cyan, one dot per sample on black.
#pragma once

#include "WaveView.h"
#include "Window.h"

#include <cstdint>
#include <vector>

class OffscreenBitmap;

class CWaveWnd : public Window {
 public:
  static constexpr COLORREF kReferenceColour = RGB(255, 255, 0);
  static constexpr COLORREF kScanColour = RGB(0, 255, 255);

  // A visible child with the given id over rect of the parent's client area.
  HWND CreateWave(HWND parent, const RECT& rect, UINT id);
  // Keeps a copy of n samples of each line, drawn against fullScale.
  void SetLines(const uint8_t* reference, const uint8_t* scan, int n, int fullScale);
  const WaveView& View() const { return view_; }

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  bool OnPaint() override;

 private:
  void Draw(const OffscreenBitmap& canvas) const;
  void DrawLine(const OffscreenBitmap& canvas, const std::vector<uint8_t>& line, COLORREF colour) const;

  std::vector<uint8_t> reference_, scan_;
  WaveView view_;
};
