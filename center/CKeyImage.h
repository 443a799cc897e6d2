// A key picture or banner from the OEM library, made ready for the screen:
// on an 8-bit display a 24-bit picture is dithered once onto the 3-3-2 palette.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

class CKeyImage {
 public:
  // packed: the library's packed DIB (not owned, may be null); displayBits:
  // the screen's depth, 0 to ask the display.
  explicit CKeyImage(const void* packed, int displayBits = 0);
  ~CKeyImage();
  CKeyImage(const CKeyImage&) = delete;
  CKeyImage& operator=(const CKeyImage&) = delete;

  bool Prepare();
  SIZE Size() const;
  // None for two-colour pictures.
  HPALETTE GetPalette() const { return colours_ == 2 ? nullptr : palette_; }
  bool Draw(HDC dc, const RECT& rect) const;
  bool Dithered() const { return dithered_; }

 private:
  BITMAPINFO* DisplayInfo() { return reinterpret_cast<BITMAPINFO*>(display_.data()); }
  const BITMAPINFO* DisplayInfo() const { return reinterpret_cast<const BITMAPINFO*>(display_.data()); }

  const BITMAPINFOHEADER* source_ = nullptr;
  const RGBQUAD* sourceColours_ = nullptr;
  const uint8_t* sourceBits_ = nullptr;
  int colours_ = 0, width_ = 0, height_ = 0, bitCount_ = 0;
  std::vector<uint8_t> display_;   // header and colour table used for drawing
  std::vector<uint8_t> ditheredBits_;
  HPALETTE palette_ = nullptr;
  bool eightBitDisplay_ = false;
  bool dithered_ = false;
};
