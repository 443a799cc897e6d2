/*
 * Builds the per-axis index tables that CScaling scales by. Reset checks its input, sizes the
 * entries, and chooses reduction when the source resolution is higher and interpolation otherwise;
 * both step a position by the resolution ratio. GetScalingBit applies the reduction stepping to a
 * byte mask.
 */
#include "CScalingTable.h"

#include "AllocZeroed.h"

#include <algorithm>
#include <cstring>

namespace {

// The tables keep the step in single precision and the running position in
// double precision; rounding adds 0.5 and truncates.
int32_t Rnd(double x) { return static_cast<int32_t>(x + 0.5); }

double ReduceRatio(uint16_t source, uint16_t target) {
  return source == target ? 1.0 : static_cast<double>(source) / target;
}

}  // namespace

int CScalingTable::AllocBuffer(int32_t points) {
  return AllocZeroed(m_entries, static_cast<size_t>(points) + 1) ? 1 : 0;
}

int32_t CScalingTable::Reset(uint16_t source, uint16_t target, int32_t points) {
  // A failure clears the entries, so Size() is 0. Equal resolutions interpolate with step 1, which
  // gives an identity table.
  if (source == 0 || target == 0 || points < 0 || points == INT32_MAX || !AllocBuffer(points)) {
    m_entries.clear();
    return 0;
  }
  return source > target ? ResetReduce(source, target, points) : ResetInterpolate(source, target, points);
}

// Each destination point takes the last source point of its group: 600 to
// 300 dpi keeps source points 1, 3, 5, ...
int32_t CScalingTable::ResetReduce(uint16_t source, uint16_t target, int32_t points) {
  const double ratio = ReduceRatio(source, target);
  const float step = static_cast<float>(ratio);
  // At 300 to 200 dpi the ratio is 1.5, and positions 0.5, 2, 3.5, 5 round to source points 1, 2,
  // 4, 5. Entries past count stay 0 from the zeroed allocation.
  double position = ratio - 1;
  int32_t count = 0;
  while (Rnd(position) <= points - 1 && count < points) {
    m_entries[static_cast<size_t>(count++)] = Rnd(position);
    position += step;
  }
  return count;
}

// 5 source points from 300 to 600 dpi land at 0, 2, 4, 6, 8: 9 destination points.
int32_t CScalingTable::ResetInterpolate(uint16_t source, uint16_t target, int32_t points) {
  const float step = static_cast<float>(static_cast<double>(target) / source);
  double position = 0;
  for (int32_t i = 0; i < points; ++i) {
    m_entries[static_cast<size_t>(i)] = Rnd(position);
    position += step;
  }
  return points > 0 ? m_entries[static_cast<size_t>(points - 1)] + 1 : 0;
}

int32_t CScalingTable::GetScalingBit(uint8_t* mask, uint16_t source, uint16_t target, uint16_t length,
                                     uint16_t start, uint16_t pixels, int mirror) {
  std::memset(mask, 0, length);
  if (source == 0 || target == 0) return 0;
  // The pixels that fit between start and the mask's end, never negative.
  const int32_t usable = std::max(0, std::min<int32_t>(pixels, length - start));
  if (target >= source) {
    const int32_t from = mirror ? length - start - usable : start;
    // Mirrored, the run ends at length - start.
    std::memset(mask + from, 1, static_cast<size_t>(usable));
    return usable;
  }
  const double ratio = ReduceRatio(source, target);
  const float step = static_cast<float>(ratio);
  double position = ratio - 1;
  int32_t count = 0;
  for (; Rnd(position) <= usable - 1; position += step, ++count) {
    const int32_t at = Rnd(position);
    // With length 10, start 2, 4 pixels and 600 to 300 dpi, positions 1 and 3 mark bytes 3 and 5,
    // or bytes 6 and 4 when mirrored.
    mask[mirror ? length - start - at - 1 : start + at] = 1;
  }
  return count;
}
