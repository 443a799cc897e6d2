// A device-independent bitmap in one block, as a native transfer hands it
// over: the 40-byte information header, the palette and the bottom-up lines.
#pragma once

#include "BmpRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PackedDib {
 public:
  // Copies a packed bitmap of `size` bytes; false when its header does not
  // describe an uncompressed 1, 8 or 24-bit bitmap that fits in them.
  bool Assign(const void* dib, size_t size);
  // A white bitmap of this size and depth (1, 8 or 24 bits), with the gray
  // palette for 8 bits and black and white for 1 bit.
  void Make(int32_t width, int32_t height, int bitCount);

  const BmpInfoHeader& Header() const;
  int32_t LineBytes() const;
  // Line y counted from the top of the image.
  uint8_t* TopDownLine(int32_t y);
  bool WriteBmp(const std::string& path) const;

 private:
  size_t PaletteBytes() const;

  std::vector<uint8_t> bytes_;
};
