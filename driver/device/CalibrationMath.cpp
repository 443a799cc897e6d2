/*
 * Computes calibration figures from scans whose lines hold three planes of `pixels` bytes one
 * after another, with every [left, right) range clamped by one shared helper. PlaneMeans averages
 * each pixel over the lines, and PlaneExtremes and PlaneAverages reduce those means per plane.
 * OffsetTable turns the brightest samples of each byte position into a one-byte code.
 * BlackOffsetChannel and GainSearch keep their state between calls and take one measurement per
 * Step. FindHomeEdge locates the largest rise and fall in a brightness profile.
 */
#include "CalibrationMath.h"

#include <algorithm>

namespace CalibrationMath {

namespace {

// Left 10 with right 5 becomes the empty range [10, 10), so the loops below do nothing.
void Clamp(int pixels, int& left, int& right) {
  left = std::clamp(left, 0, pixels);
  right = std::clamp(right, left, pixels);
}

}  // namespace

std::vector<double> PlaneMeans(const uint8_t* lines, int count, int pixels, int left, int right) {
  std::vector<double> means(3 * size_t(pixels), 0.0);
  Clamp(pixels, left, right);
  // No lines leaves every mean at 0 instead of dividing by zero.
  if (count <= 0) return means;
  for (int p = 0; p < 3; ++p)
    for (int x = left; x < right; ++x) {
      const size_t i = size_t(p) * pixels + size_t(x);
      int64_t sum = 0;
      // Line l's byte for plane p and pixel x lies at l * 3 * pixels + p * pixels + x.
      for (int l = 0; l < count; ++l) sum += lines[size_t(l) * 3 * pixels + i];
      means[i] = double(sum) / count;
    }
  return means;
}

void PlaneExtremes(const std::vector<double>& means, int pixels, int left, int right, double largest[3],
                   double smallest[3]) {
  Clamp(pixels, left, right);
  for (int p = 0; p < 3; ++p) {
    largest[p] = 0;
    // An empty range leaves both the largest and the smallest at 0.
    smallest[p] = left < right ? 255 : 0;
    for (int x = left; x < right; ++x) {
      const double m = means[size_t(p) * pixels + size_t(x)];
      largest[p] = std::max(largest[p], m);
      smallest[p] = std::min(smallest[p], m);
    }
  }
}

void PlaneAverages(const std::vector<double>& means, int pixels, int left, int right, double average[3]) {
  Clamp(pixels, left, right);
  for (int p = 0; p < 3; ++p) {
    double sum = 0;
    for (int x = left; x < right; ++x) sum += means[size_t(p) * pixels + size_t(x)];
    average[p] = right > left ? sum / (right - left) : 0;
  }
}

std::vector<uint8_t> OffsetTable(const uint8_t* lines, int k, int pixels, int left, int right,
                                 const int16_t* refWhite,
                                 const std::function<double(double, double)>& toCode) {
  std::vector<uint8_t> table(3 * size_t(pixels), 0);
  if (k <= 0) return table;
  Clamp(pixels, left, right);
  // Drops up to ten of the darkest samples: k = 30 averages 20, k = 15 averages 10, and k = 5
  // averages all 5.
  const int n = std::clamp(k - 10, std::min(10, k), k);
  std::vector<int> samples(static_cast<size_t>(k));
  double previous = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const int p = int(i / size_t(pixels)), x = int(i % size_t(pixels));
    if (x < left || x >= right) continue;
    for (int l = 0; l < k; ++l) samples[size_t(l)] = lines[size_t(l) * table.size() + i];
    // Only the n largest are ordered, descending, so samples[n - 1] is the smallest of those
    // averaged.
    std::partial_sort(samples.begin(), samples.begin() + n, samples.end(), std::greater<int>());
    int sum = 0;
    for (int j = 0; j < n; ++j) sum += samples[size_t(j)];
    double a = double(sum) / n;
    // The first pixel of the range is never replaced. previous carries over from the prior
    // position, including across a plane boundary.
    if (x > left && a - samples[size_t(n - 1)] > 25) a = previous;
    previous = a;
    // The references of planes 0 to 2 sit at refWhite[1] to refWhite[3].
    table[i] = a == 0 ? 0xFF : uint8_t(std::clamp(toCode(refWhite[p + 1], a), 0.0, 255.0));
  }
  return table;
}

bool BlackOffsetChannel::Step(double mean) {
  if (state == kDone) return false;
  const int before = code;
  // Starting at code 0 with mean 2, the code jumps to 32, then steps to 33 in state kDown. A
  // following mean of 0.1 moves it back to 32, and because the state was kDown the search ends. A
  // mean from 0.2 to 1.0 changes nothing.
  if (mean > 1.0) {
    if (code == 0) code = 32;
    if (code < 32) code = std::max(code - 1, 0);
    else code = std::min(code + 1, 63);
    state = (state == kUp || code == 63) ? kDone : kDown;
  } else if (mean < 0.2) {
    if (code == 32) code = 0;
    if (code < 32) code = std::min(code + 1, 31);
    else code = std::max(code - 1, 32);
    state = (state == kDown || code == 31) ? kDone : kUp;
  }
  return code != before;
}

HomeEdge FindHomeEdge(const std::vector<int>& profile, int cover) {
  HomeEdge e;
  bool darkSeen = false;
  // Indexes name the sample before each step. The scan stops at the first return above cover after
  // a sample below it, and a profile of fewer than two samples returns the defaults.
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const int d = profile[i + 1] - profile[i];
    if (d > e.riseSize) e.riseSize = d, e.rise = int(i), e.risen = true;
    if (-d > e.fallSize) e.fallSize = -d, e.fall = int(i), e.fallen = true;
    if (profile[i] < profile[size_t(e.darkest)]) e.darkest = int(i);
    if (profile[i] < cover) darkSeen = true;
    if (darkSeen && profile[i + 1] > cover) break;
  }
  return e;
}

// A run stepping up that must then step down, or the reverse, ends with 1. Reaching code 15 or 0
// ends with 0. Having no channel above low undoes the last step and ends with 0.
void GainSearch::Step(const double lo[3], const double hi[3], const int low[3], const int high[3]) {
  bool allBelowHigh = true, allAboveLow = true, someAboveLow = false;
  for (int k = 0; k < 3; ++k) {
    allBelowHigh = allBelowHigh && hi[k] < high[k];
    allAboveLow = allAboveLow && lo[k] > low[k];
    someAboveLow = someAboveLow || lo[k] > low[k];
  }
  auto finish = [this](int value) {
    done = true;
    result = value;
  };
  if (allBelowHigh) {
    if (allAboveLow) return finish(1);
    if (code == 15) return finish(0);
    ++code;
    if (lastDirection < 0) return finish(1);
    lastDirection = 1;
    return;
  }
  if (someAboveLow) {
    if (code == 0) return finish(0);
    --code;
    if (lastDirection > 0) return finish(1);
    lastDirection = -1;
    return;
  }
  code = std::clamp(code - (lastDirection > 0 ? 1 : lastDirection < 0 ? -1 : 0), 0, 15);
  finish(0);
}

}  // namespace CalibrationMath
