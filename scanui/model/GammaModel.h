// What the gamma display draws: the resolution's dot grid, the exposure
// lines, the histogram with its threshold line and the tone curves.
#pragma once

#include <cstdint>
#include <vector>

#include "UiGeometry.h"

struct DotGrid {
  int level = 0;     // 1..30, denser with higher resolution
  int dotSize = 1;   // diameter and pitch of the dots
  UiPoint origin;    // centre-aligned top-left of the first dot
};

constexpr int kResolutionLevels = 30;
constexpr int kGridColumns = 10;

// The dot grid of a resolution between the smallest and the largest one.
DotGrid ResolutionGrid(int resolution, int smallest, int largest, int width, int height);

// X of the threshold line, kept 2 pixels inside the window.
int ThresholdX(int threshold, int width);

struct HistogramBar {
  int x = 0;
  int height = 0;  // from the bottom
};

// Bars of the histogram's 256 counts scaled to the tallest of levels 0-254;
// none when those are all 0.
std::vector<HistogramBar> HistogramBars(const double* counts, int width, int height);

// Y of a tone value; values at or below the bottom edge move out of the window.
int CurveY(int value, int height);

// The points of one tone curve (256 entries) in a window of width by height.
std::vector<UiPoint> CurvePoints(const uint8_t* table, int width, int height);

// Curve colours as bits: 1 red, 2 green, 4 blue; the colour of the curves
// meeting in a pixel, as 0x00BBGGRR.
uint32_t CurveMixColour(unsigned curvesMask);

// The top of exposure line n (0-2) of text height th in a window of the height.
int ExposureLineY(int line, int textHeight, int height);
