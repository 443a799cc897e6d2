/*
 * Parses a BMP file into the page's RGB buffer. Header fields are read little-endian at fixed
 * offsets, and each check returns a reason before any member changes. Only then are size,
 * resolution and pixels stored, with rows turned top-first and BGR turned to RGB.
 */
#include "PageImage.h"

#include <cstring>

#include "DeviceContract.h"

namespace {

// The top byte is cast before shifting so that bit 31 never lands in the sign bit of an int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Pixels per metre to dots per inch, rounded.
int Dpi(int32_t ppm) { return static_cast<int>(ppm * 0.0254 + 0.5); }

// The 14-byte file header is followed by an info header of at least 40 bytes; the fields below are
// read at offsets from its start.
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

}  // namespace

bool PageImage::LoadBmp(const std::vector<uint8_t>& file, std::string& error) {
  if (file.size() < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M') {
    error = "not a BMP file";
    return false;
  }
  const uint8_t* info = file.data() + kFileHeader;
  const uint32_t offset = U32(file.data() + 10);
  const int32_t width = I32(info + 4);
  const int32_t rawHeight = I32(info + 8);
  if (U32(info) < kInfoHeader || U16(info + 14) != 24 || U32(info + 16) != 0) {
    error = "only uncompressed 24-bit BMP pages are supported";
    return false;
  }
  // A negative height marks a top-down file; INT32_MIN is refused because its negation does not
  // fit an int.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) {
    error = "the BMP has no pixels";
    return false;
  }
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  const int xDpi = Dpi(I32(info + 24)), yDpi = Dpi(I32(info + 28));
  if (xDpi <= 0 || yDpi <= 0) {
    error = "the BMP records no resolution";
    return false;
  }
  using DeviceContract::kOpticalDpi;
  // Compares physical sizes without dividing: width / xDpi inches against sensor pixels / optical
  // dpi, cross-multiplied in 64 bits.
  if (static_cast<int64_t>(width) * kOpticalDpi > static_cast<int64_t>(DeviceContract::kSensorPixels) * xDpi ||
      static_cast<int64_t>(height) * kOpticalDpi > static_cast<int64_t>(DeviceContract::kGlassLines) * yDpi) {
    error = "the page is larger than the glass";
    return false;
  }
  // BMP rows are padded to a multiple of 4 bytes: width 5 is 15 bytes, stored as 16.
  const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
  // The offset is checked first so that file.size() - offset cannot wrap.
  if (offset > file.size() || stride * height > file.size() - offset) {
    error = "the BMP file is shorter than its pixels";
    return false;
  }
  width_ = width;
  height_ = height;
  xDpi_ = xDpi;
  yDpi_ = yDpi;
  rgb_.assign(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    // A positive height means bottom-up, so the top row is the last one on file.
    const int row = rawHeight > 0 ? height - 1 - y : y;
    const uint8_t* src = file.data() + offset + stride * row;
    uint8_t* dst = &rgb_[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {  // BGR on file
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return true;
}
