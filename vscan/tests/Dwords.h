// Test records as the device reads them: 32-bit values, little-endian.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

inline std::vector<uint8_t> Dwords(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> out;
  for (uint32_t v : values)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return out;
}
