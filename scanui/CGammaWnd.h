// The settings panel's picture of the edited value: the resolution's dot
// grid, the three exposures, the histogram with the threshold line, or the
// histogram with the tone curves.
#pragma once

#include <cstdint>

#include "UiWindow.h"

class CGammaWnd : public UiWindow {
 public:
  struct Values {
    const uint8_t* toneTables = nullptr;  // 256 or 768 entries (tone sets 1-3), not owned
    const double* histogram = nullptr;    // 256 counts, not owned
    short toneSet = 0;
    short imageType = 0;                  // 0 colour, 1 gray, 2 line art, 3 halftone
    short mode = 0;
    int smallestResolution = 0, largestResolution = 0, resolution = 0;
    int threshold = 128;
    int exposure[3] = {50, 50, 50};
  };

  explicit CGammaWnd(const Values& values) : values_(values) {}

  HWND CreateDisplay(HWND parent, const RECT& rect, UINT id);
  // Mode 0: a is the resolution; 1: a, b, c the exposures; 7: a the threshold.
  void SetValues(short mode, int a, int b, int c);
  void SetCurves(const uint8_t* toneTables, const double* histogram, short toneSet, short imageType);

 protected:
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;

 private:
  void DrawGrid(HDC dc, int width, int height) const;
  void DrawExposures(HDC dc, int width, int height) const;
  void DrawHistogram(HDC dc, int width, int height) const;
  void DrawThreshold(HDC dc, int width, int height) const;
  void DrawCurves(HDC dc, int width, int height) const;

  Values values_;
};
