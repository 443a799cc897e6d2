// A 24-bit picture of the preview's imaging: its bitmap information header
// and its pixel rows in stored order (top row first), each padded to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "BmpRecords.h"

struct PreviewImage {
  BmpInfoHeader header{};
  std::vector<uint8_t> pixels;

  int Width() const { return header.biWidth; }
  int Height() const { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }
};

// Bytes of one padded row of width pixels at 24 bits.
constexpr uint32_t RowBytes24(uint32_t width) { return (width * 3 + 3) & ~3u; }
