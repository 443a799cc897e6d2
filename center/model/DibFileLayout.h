// The checks of a BMP file before its picture is read into a DIB section:
// every size is checked against the file's length and against the section
// that the header describes.
#pragma once

#include <cstddef>
#include <cstdint>

struct DibFileLayout {
  bool ok = false;
  const char* failure = "";   // what is wrong, when not ok
  uint32_t headerBytes = 0;   // information header and colour table: bits offset - 14
  int width = 0, height = 0, bitCount = 0;
  int colours = 0;            // colour-table entries
  uint32_t imageSize = 0;     // bytes of the section: padded rows x height
  uint32_t bitsOffset = 0;
};

inline constexpr size_t kBmpFileHeaderSize = 14;
inline constexpr uint32_t kDibInfoHeaderSize = 40;

// file: the file's first bytes (at least the file header and the block up to
// the bits, when the file has them); fileSize: its whole length.
DibFileLayout CheckDibFile(const uint8_t* file, size_t available, uint64_t fileSize);

// Padded bytes of one row.
uint32_t DibRowBytes(int width, int bitCount);
