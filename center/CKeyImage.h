// A key picture or banner from the OEM library, made ready for the screen:
// on an 8-bit display a 24-bit picture is dithered once onto the 3-3-2 palette.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "ImageErrors.h"

class CKeyImage {
 public:
  // A 24-bit picture's rows as 8-bit 3-3-2 indices; empty when there is no
  // memory for them.
  using Ditherer = std::function<std::vector<uint8_t>(const uint8_t* bits, int width, int height)>;

  // packed: the library's packed DIB (not owned, may be null); displayBits:
  // the screen's depth, 0 to ask the display.
  explicit CKeyImage(const void* packed, int displayBits = 0, ImageErrors errors = ImageErrors(),
                     Ditherer dither = nullptr);
  ~CKeyImage();
  CKeyImage(const CKeyImage&) = delete;
  CKeyImage& operator=(const CKeyImage&) = delete;

  // False, reported, when a 24-bit picture cannot be dithered for an 8-bit
  // display: the picture is then not drawn.
  bool Prepare();
  SIZE Size() const;
  // None for two-colour pictures.
  HPALETTE GetPalette() const { return colours_ == 2 ? nullptr : palette_; }
  bool Draw(HDC dc, const RECT& rect) const;
  bool Dithered() const { return dithered_; }

 private:
  BITMAPINFO* DisplayInfo() { return reinterpret_cast<BITMAPINFO*>(display_.data()); }
  bool PrepareDisplay();
  const BITMAPINFO* DisplayInfo() const { return reinterpret_cast<const BITMAPINFO*>(display_.data()); }

  ImageErrors errors_;
  Ditherer dither_;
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
