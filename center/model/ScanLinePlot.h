// The scan-line view's geometry: the key zones, the points of the reference
// and scanned lines (full height = level 300) and the sample under the
// mouse. A view without size, samples or keys draws and reads nothing.
#pragma once

#include <optional>
#include <vector>

inline constexpr int kFullScaleLevel = 300;

struct PlotPoint {
  int x = 0, y = 0;
  bool operator==(const PlotPoint& o) const { return x == o.x && y == o.y; }
};

class ScanLinePlot {
 public:
  ScanLinePlot(int width, int height, int samples, int keys)
      : width_(width), height_(height), samples_(samples), keys_(keys) {}

  // x of each key zone's 2-pixel line, k x width / keys for k = 0..keys-1.
  std::vector<int> KeyZones() const;
  // Sample i of value v: x = width x i / n, y = height - height x v / 300.
  std::optional<PlotPoint> Sample(int index, int value) const;
  // The sample index and level under client point (x, y).
  std::optional<PlotPoint> Reading(int x, int y) const;

 private:
  int width_, height_, samples_, keys_;
};
