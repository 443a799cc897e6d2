// The converter protocol of the image library. A converter's Reset(source
// picture [, destination picture], parameters) checks the source format and,
// where the converter changes the geometry or the pixel format, makes the
// destination picture (a CDib without buffer). Convert(block, lines) then
// processes the picture's blocks one after the other, in picture order and
// in place: lines in the block's own order, each of the picture's padded line
// bytes. Results are 1 (or a documented count) for success and 0 for failure.
#pragma once

#include <cstdint>

class CImgConverter {
public:
  virtual ~CImgConverter() = default;
  virtual int Convert(uint8_t* block, int32_t lines) = 0;
};
