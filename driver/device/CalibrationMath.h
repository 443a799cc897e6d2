// The arithmetic of the calibration steps, free of the port: plane means of
// the calibration scans, the per-pixel correction table, the black-offset
// search and the home-edge profile.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace CalibrationMath {

// Per-pixel means over `lines` three-plane lines of `pixels` bytes per plane,
// for x in [left, right) (clamped to the line); plane p's means at
// [p * pixels + x], 0 outside the range.
std::vector<double> PlaneMeans(const uint8_t* lines, int count, int pixels, int left, int right);
// The largest (or smallest) mean of each plane within [left, right).
void PlaneExtremes(const std::vector<double>& means, int pixels, int left, int right, double largest[3],
                   double smallest[3]);
// The average of each plane's means within [left, right).
void PlaneAverages(const std::vector<double>& means, int pixels, int left, int right, double average[3]);

// The correction table of register 8 from k offset-scan lines: per byte
// position the mean of the n brightest samples, held at the previous
// position's mean where it exceeds the smallest of those n by more than 25;
// 0 outside [left, right), 0xFF for a mean of 0, else toCode(reference of
// the plane, mean) within 0 ... 255.
std::vector<uint8_t> OffsetTable(const uint8_t* lines, int k, int pixels, int left, int right,
                                 const int16_t* refWhite,
                                 const std::function<double(double reference, double mean)>& toCode);

// One channel of the black-offset search: codes 0 .. 31 and 32 .. 63 are the
// two signs. Returns true when the code changed.
struct BlackOffsetChannel {
  enum State { kUntouched, kDown, kUp, kDone };
  int code = 0;
  State state = kUntouched;
  bool Step(double mean);
};

// Profile of the home-edge scan and the edge it shows.
struct HomeEdge {
  int rise = 0, fall = 0, darkest = 0;  // indexes
  int riseSize = 0, fallSize = 0;       // the largest rise and fall
  bool risen = false, fallen = false;
};
HomeEdge FindHomeEdge(const std::vector<int>& profile, int cover);

// The LM9801 gain search: the next code, or done with a result.
struct GainSearch {
  int code = 0;
  int lastDirection = 0;  // +1 up, -1 down, 0 none yet
  bool done = false;
  int result = 0;
  void Step(const double lo[3], const double hi[3], const int low[3], const int high[3]);
};

}  // namespace CalibrationMath
