/*
 * Computes the geometry of the gamma display: the dot grid for a resolution, the threshold line,
 * the histogram bars, the tone-curve points and their colours, and the exposure line positions.
 * Tone values 0-255 are scaled into the window with the factor 0.003921569, which is about 1/255.
 */
#include "GammaModel.h"

#include <algorithm>
#include <cstdlib>

DotGrid ResolutionGrid(int resolution, int smallest, int largest, int width, int height) {
  DotGrid grid;
  // A span below 30 dpi has no resolution steps to tell apart: show the densest grid.
  const int step = (largest - smallest) / kResolutionLevels;
  // Example: a range of 100-1300 gives a step of 40; resolution 300 gives level 8, and 1300 gives
  // 33, which is capped at 30.
  grid.level = step > 0 ? std::min(kResolutionLevels, resolution / step + 1) : kResolutionLevels;
  // A negative resolution is raised to level 1.
  grid.level = std::max(grid.level, 1);
  // Higher levels give smaller dots. Example: width 200 at level 8 gives a dot size of 30 - 8 + 20
  // = 42.
  grid.dotSize = std::max(1, kResolutionLevels - grid.level + width / kGridColumns);
  // The smallest whole number of dots that spans more than the width: width 200 with dot 42 gives
  // (4 + 1) × 42 = 210.
  const int n = (width / grid.dotSize + 1) * grid.dotSize;
  // Half of the overhang is shifted off each side: 210 over 200 gives an origin x of -5. The
  // height uses the same n as the width.
  grid.origin = UiPoint{-std::abs(width - n) / 2, -std::abs(height - n) / 2};
  return grid;
}

int ThresholdX(int threshold, int width) {
  // Example: threshold 128 on a width of 200 gives x 100.
  const int x = static_cast<int>(threshold * width * 0.003921569);
  // The upper bound never drops below 2, so even a very narrow window draws the line at x 2.
  return std::clamp(x, 2, std::max(2, width - 2));
}

std::vector<HistogramBar> HistogramBars(const double* counts, int width, int height) {
  std::vector<HistogramBar> bars;
  if (!counts || width <= 0) return bars;
  // Every bar is scaled so that the tallest of levels 0-254 reaches the full height.
  const double largest = *std::max_element(counts, counts + 255);
  if (largest <= 0) return bars;
  const double scale = height / largest;
  if (width <= 256) {
    // A narrow window gets one bar per level, and several levels can share one x.
    for (int i = 0; i < 256; ++i) bars.push_back({i * width / 256, static_cast<int>(counts[i] * scale)});
  } else {
    for (int x = 0; x < width; ++x) {
      // A wide window gets one bar per pixel, each showing the level under that pixel.
      const int level = std::min(255, static_cast<int>(256.0 / width * x));
      bars.push_back({x, static_cast<int>(counts[level] * scale)});
    }
  }
  return bars;
}

int CurveY(int value, int height) {
  const int y = height - static_cast<int>(static_cast<float>(height) * 0.003921569f * value) - 1;
  // Value 0 gives height - 1, which is moved to height + 1, below the window, so nothing is drawn
  // on the bottom edge.
  return y >= height - 1 ? height + 1 : y;
}

std::vector<UiPoint> CurvePoints(const uint8_t* table, int width, int height) {
  std::vector<UiPoint> points;
  if (!table || width <= 0) return points;
  if (width <= 256) {
    // Entries 0-254 are plotted, each at its proportional x.
    for (int i = 0; i < 255; ++i) points.push_back({i * width / 256, CurveY(table[i], height)});
  } else {
    for (int x = 0; x < width; ++x) {
      // Pixel x reads entry 255 × x / width, truncated.
      const int entry = std::min(255, static_cast<int>(255.0 / width * x));
      points.push_back({x, CurveY(table[entry], height)});
    }
  }
  return points;
}

uint32_t CurveMixColour(unsigned curvesMask) {
  switch (curvesMask & 7) {
    // Colours are stored as 0x00BBGGRR, so red's 255 sits in the low byte.
    case 1: return 0x3C3CFF;  // red (255, 60, 60)
    case 2: return 0x00FF00;  // green
    case 4: return 0xFF9200;  // blue (0, 146, 255)
    case 3: return 0x00FFFF;  // yellow
    case 5: return 0xFF00FF;  // magenta
    case 6: return 0xFFFF00;  // cyan
    case 7: return 0xFFFFFF;
    // A mask with no curves set gives black.
    default: return 0;
  }
}

int ExposureLineY(int line, int textHeight, int height) {
  // The three text lines and their 2-pixel gaps are centred vertically. Example: height 100 and
  // text height 12 give tops of 30, 44 and 58.
  return (height - 3 * textHeight - 4) / 2 + line * (textHeight + 2);
}
