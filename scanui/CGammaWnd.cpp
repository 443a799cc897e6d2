/*
 * Paints the settings panel's value picture into an offscreen canvas, choosing the view by
 * values_.mode: 0 a dot grid for the resolution, 1 three coloured exposure lines, 7 the histogram
 * with a dotted threshold line, and any other mode the histogram with the tone curves. SetValues
 * and SetCurves only store values and invalidate, so each change is drawn on the next paint
 * through Draw. The geometry comes from helpers such as ResolutionGrid, ExposureLineY,
 * HistogramBars, ThresholdX and CurvePoints; this file turns their results into GDI calls. The
 * curve view is framed with a dotted outline, every other view with a solid one.
 */
#include "CGammaWnd.h"

#include <cstdio>
#include <string>
#include <vector>

#include "GammaModel.h"
#include "UiEnvironment.h"

namespace {

// kTextColours is indexed by exposure line (0 red, 1 green, 2 blue); kCurveColours is indexed by
// toneSet, with entry 0 white for the single combined curve.
constexpr COLORREF kTextColours[3] = {RGB(255, 60, 60), RGB(0, 255, 0), RGB(0, 146, 255)};
constexpr COLORREF kCurveColours[4] = {RGB(255, 255, 255), RGB(255, 60, 60), RGB(0, 255, 0), RGB(0, 146, 255)};

// Outlines the whole canvas with a 1-pixel white pen; NULL_BRUSH keeps the rectangle from filling
// over what is already drawn.
void Frame(HDC dc, int width, int height, int penStyle) {
  const HPEN pen = CreatePen(penStyle, 1, RGB(255, 255, 255));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, width, height);
  SelectObject(dc, oldBrush);
  // SelectObject hands back the created pen as the old pen is restored, so the pen is deleted only
  // after it is no longer selected.
  DeleteObject(SelectObject(dc, oldPen));
}

// Takes red in the low byte, green in the next and blue in the third, dropping the top byte; for
// example 0x12FF8000 gives RGB(0, 0x80, 0xFF).
COLORREF ToColorRef(uint32_t bgr) { return RGB(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace

HWND CGammaWnd::CreateDisplay(HWND parent, const RECT& rect, UINT id) {
  return CreateUi("GammaDisplay", WS_CHILD | WS_VISIBLE, 0, rect, parent, id);
}

// Only the field belonging to the given mode changes; b and c count only in mode 1. Any other mode
// just switches the view and keeps the earlier values, so a mode other than 0, 1 or 7 shows the
// curves last given to SetCurves.
void CGammaWnd::SetValues(short mode, int a, int b, int c) {
  values_.mode = mode;
  if (mode == 0) values_.resolution = a;
  if (mode == 1) {
    values_.exposure[0] = a;
    values_.exposure[1] = b;
    values_.exposure[2] = c;
  }
  if (mode == 7) values_.threshold = a;
  Invalidate();
}

// Only the pointers are stored, so the tables and histogram must stay alive for as long as the
// window can repaint; the mode becomes 2, the curve view.
void CGammaWnd::SetCurves(const uint8_t* toneTables, const double* histogram, short toneSet, short imageType) {
  values_.mode = 2;
  values_.toneTables = toneTables;
  values_.histogram = histogram;
  values_.toneSet = toneSet;
  values_.imageType = imageType;
  Invalidate();
}

void CGammaWnd::Draw(const OffscreenBitmap& canvas, HDC) {
  const HDC dc = canvas.Dc();
  const int width = canvas.Width(), height = canvas.Height();
  // The background is cleared to black before every view, so nothing from an earlier mode is left
  // behind.
  canvas.Fill(RGB(0, 0, 0));
  switch (values_.mode) {
    case 0: DrawGrid(dc, width, height); break;
    case 1: DrawExposures(dc, width, height); break;
    case 7:
      DrawHistogram(dc, width, height);
      DrawThreshold(dc, width, height);
      break;
    // This covers mode 2 from SetCurves and any unknown mode; it returns early so the dotted frame
    // is not followed by the solid one below.
    default:
      DrawHistogram(dc, width, height);
      DrawCurves(dc, width, height);
      Frame(dc, width, height, PS_DOT);
      return;
  }
  Frame(dc, width, height, PS_SOLID);
}

// Each dot is a grid.dotSize circle in a cell of the same size, so neighbouring dots touch; rows
// and columns start at grid.origin and continue until they pass the canvas edge.
void CGammaWnd::DrawGrid(HDC dc, int width, int height) const {
  const DotGrid grid =
      ResolutionGrid(values_.resolution, values_.smallestResolution, values_.largestResolution, width, height);
  const HBRUSH brush = CreateSolidBrush(RGB(200, 200, 200));
  const HGDIOBJ oldBrush = SelectObject(dc, brush);
  // The stock null pen leaves the circles without an outline, filled in gray only.
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  for (int y = grid.origin.y; y < height; y += grid.dotSize) {
    for (int x = grid.origin.x; x < width; x += grid.dotSize) Ellipse(dc, x, y, x + grid.dotSize, y + grid.dotSize);
  }
  SelectObject(dc, oldPen);
  DeleteObject(SelectObject(dc, oldBrush));
}

void CGammaWnd::DrawExposures(HDC dc, int width, int height) const {
  // The font is created on every paint and deleted at the end of this method, after the old font
  // is restored.
  const HFONT font = CreateFontA(19, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "System");
  const HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  std::string lines[3];
  for (int i = 0; i < 3; ++i) {
    char value[16];
    // "%3d" pads short values to three characters, so for example 5 prints as "  5".
    std::snprintf(value, sizeof value, "%3d", values_.exposure[i]);
    // The labels are string resources 395, 396 and 397, one for each line in red, green and blue
    // order.
    lines[i] = LoadUiString(395 + i) + ": " + value;
  }
  // Only the first line is measured; all three lines start at the x that centres it, and its
  // height is what ExposureLineY uses to space the lines.
  SIZE red{};
  GetTextExtentPoint32A(dc, lines[0].c_str(), static_cast<int>(lines[0].size()), &red);
  for (int i = 0; i < 3; ++i) {
    SetTextColor(dc, kTextColours[i]);
    TextOutA(dc, (width - red.cx) / 2, ExposureLineY(i, red.cy, height), lines[i].c_str(),
             static_cast<int>(lines[i].size()));
  }
  DeleteObject(SelectObject(dc, old));
}

void CGammaWnd::DrawHistogram(HDC dc, int width, int height) const {
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(90, 90, 90));
  const HGDIOBJ old = SelectObject(dc, pen);
  // Each bar is a 1-pixel gray vertical line rising from the bottom edge by bar.height.
  for (const HistogramBar& bar : HistogramBars(values_.histogram, width, height)) {
    MoveToEx(dc, bar.x, height, nullptr);
    LineTo(dc, bar.x, height - bar.height);
  }
  DeleteObject(SelectObject(dc, old));
}

void CGammaWnd::DrawThreshold(HDC dc, int width, int height) const {
  // A dotted line 2 wide: 2-pixel dots 2 pixels apart.
  const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // For y = 0 the dot covers rows 0-1 and columns x-1 to x, the next starts at row 4, and so on to
  // the bottom edge.
  const int x = ThresholdX(values_.threshold, width);
  for (int y = 0; y < height; y += 4) {
    const RECT dot{x - 1, y, x + 1, y + 2};
    FillRect(dc, &dot, yellow);
  }
  DeleteObject(yellow);
}

void CGammaWnd::DrawCurves(HDC dc, int width, int height) const {
  // Without tables, or for line art (imageType 2), only the histogram is shown.
  if (!values_.toneTables || values_.imageType == 2) return;
  if (values_.imageType == 0) {
    // Colour images hold three tables of 256 entries; a canvas wider than 256 pixels gets no
    // curves.
    if (width > 256) return;
    // Pixels where curves meet take the mixed colour.
    std::vector<unsigned> masks(static_cast<size_t>(width) * (height + 2), 0);
    // For example, if sets 0 and 2 pass through the same pixel, its mask is 0b101 = 5 and the
    // pixel gets CurveMixColour(5).
    for (int set = 0; set < 3; ++set) {
      for (const UiPoint& p : CurvePoints(values_.toneTables + 256 * set, width, height)) {
        if (p.y >= 0 && p.y < height) masks[static_cast<size_t>(p.y) * width + p.x] |= 1u << set;
      }
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned mask = masks[static_cast<size_t>(y) * width + x];
        // Each pixel is set once with the colour of every curve through it, rather than curve by
        // curve with the last one winning.
        if (mask) SetPixel(dc, x, y, ToColorRef(CurveMixColour(mask)));
      }
    }
    return;
  }
  // Gray and halftone images use one table drawn in the toneSet's colour; a toneSet outside 0-3
  // falls back to white.
  const COLORREF colour = kCurveColours[values_.toneSet >= 0 && values_.toneSet < 4 ? values_.toneSet : 0];
  for (const UiPoint& p : CurvePoints(values_.toneTables, width, height)) SetPixel(dc, p.x, p.y, colour);
}
