#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A page to lay on the glass: 24-bit RGB pixels, top row first, with the
// resolution its file records.
class PageImage {
 public:
  // Reads an uncompressed 24-bit BMP. Returns false with a reason for
  // anything else: another depth, compression, a size that does not fit the
  // file, no recorded resolution, or a page larger than the glass.
  bool LoadBmp(const std::vector<uint8_t>& file, std::string& error);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int XDpi() const { return xDpi_; }
  int YDpi() const { return yDpi_; }
  bool Empty() const { return rgb_.empty(); }
  // Red, green, blue of pixel (x, y).
  const uint8_t* Pixel(int x, int y) const { return &rgb_[(static_cast<size_t>(y) * width_ + x) * 3]; }

 private:
  int width_ = 0;
  int height_ = 0;
  int xDpi_ = 0;
  int yDpi_ = 0;
  std::vector<uint8_t> rgb_;
};
