/*
 * Maps between the scan-line view's pixels and its samples and levels. The products are taken in
 * 64 bits, so width or height times a count cannot overflow int. A view without size gives nothing
 * or an empty list.
 */
#include "ScanLinePlot.h"

#include <cstdint>

std::vector<int> ScanLinePlot::KeyZones() const {
  std::vector<int> zones;
  if (width_ <= 0 || height_ <= 0) return zones;
  // For example, width 100 with 3 keys gives 0, 33, 66; keys of 0 or less give an empty list.
  for (int k = 0; k < keys_; ++k) zones.push_back(static_cast<int>(int64_t{k} * width_ / keys_));
  return zones;
}

std::optional<PlotPoint> ScanLinePlot::Sample(int index, int value) const {
  if (width_ <= 0 || height_ <= 0 || samples_ <= 0 || index < 0 || index >= samples_) return std::nullopt;
  // For example, width 200, height 150 and 100 samples: index 50 with value 150 gives (100, 75).
  return PlotPoint{static_cast<int>(int64_t{width_} * index / samples_),
                   height_ - static_cast<int>(int64_t{height_} * value / kFullScaleLevel)};
}

std::optional<PlotPoint> ScanLinePlot::Reading(int x, int y) const {
  if (width_ <= 0 || height_ <= 0) return std::nullopt;
  // This is the inverse of Sample and has no range check: in that view (100, 75) gives index 50,
  // level 150.
  return PlotPoint{static_cast<int>(int64_t{samples_} * x / width_),
                   kFullScaleLevel - static_cast<int>(int64_t{y} * kFullScaleLevel / height_)};
}
