#pragma once

#include <cstdint>
#include <random>
#include <vector>

// Lines that exercise every part of the coder: smooth ramps, noise, hard
// edges between 0 and 255 and saturated runs.
inline std::vector<uint8_t> PhotoLine(int width, int row) {
  std::mt19937 random(static_cast<uint32_t>(row * 7919 + width));
  std::vector<uint8_t> line(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    int value = (x * 3 + row * 5) % 256 + static_cast<int>(random() % 9) - 4;
    switch ((x / 97 + row) % 5) {
      case 0: value = (x / 13) % 2 ? 255 : 0; break;   // hard edges
      case 1: value = 255; break;                        // saturated
      case 2: value = static_cast<int>(random() % 256); break;  // pure noise
      default: break;
    }
    line[static_cast<size_t>(x)] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
  }
  return line;
}
