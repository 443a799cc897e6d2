/*
 * Sums in 64 bits, then finds both extremes in one minmax_element pass.
 */
#include "LineStats.h"

#include <algorithm>

LineStats ComputeLineStats(const uint8_t* line, int n) {
  if (n <= 0) return {};
  int64_t sum = 0;
  for (int i = 0; i < n; ++i) sum += line[i];
  const auto [low, high] = std::minmax_element(line, line + n);
  return {int(sum / n), *high, *low};
}
