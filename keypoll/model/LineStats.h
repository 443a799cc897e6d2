// Average, maximum and minimum of a line's first n samples, as the polling
// debug window shows them.
#pragma once

#include <cstdint>

struct LineStats {
  int average = 0;  // integer division of the sum by n
  int maximum = 0;
  int minimum = 0;
};

// All 0 for n <= 0.
LineStats ComputeLineStats(const uint8_t* line, int n);
