// A picture of the scan user interface: a device-independent bitmap with the
// header, colour table, palette and display copy that drawing needs. On an
// 8-bit display a 24-bit picture is shown through the 3-3-2 palette.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

class CUiDib {
 public:
  // An empty picture; the caller fills GetHeader, then AllocBits and Prepare.
  explicit CUiDib(bool topDown);
  // A picture over a packed DIB that belongs to someone else (a resource).
  explicit CUiDib(const void* packedDib);
  CUiDib(const CUiDib&) = delete;
  CUiDib& operator=(const CUiDib&) = delete;
  ~CUiDib();

  uint16_t GetColorCount() const;
  SIZE GetSize() const;
  BITMAPINFOHEADER* GetHeader();
  // The pixel rows, made zeroed on first use (stride 0: the computed one);
  // null without a header.
  uint8_t* AllocBits(uint32_t stride = 0);
  uint32_t GetLineBytes() const { return lineBytes_; }
  uint32_t GetImageSize() const { return imageSize_; }
  const uint8_t* Bits() const { return bits_; }
  const RGBQUAD* ColorTable() const { return colorTable_; }
  // Builds the display header, table, palette and, on an 8-bit display, the
  // dithered copy of a 24-bit picture.
  bool Prepare();
  HPALETTE GetPalette() const;
  bool Dithered() const { return dithered_; }
  // The header and table the picture is drawn with (after Prepare).
  const BITMAPINFO* DisplayInfo() const;

  // Whole picture stretched into dest (part false), or the piece at source
  // (from the top) of the size dest.right by dest.bottom drawn 1:1 at (0, 0).
  bool Draw(HDC dc, POINT source, const RECT& dest, bool part) const;
  // The source rectangle (stored row order) into the destination rectangle,
  // both right - left wide and bottom - top + 1 high.
  bool DrawPart(HDC dc, const RECT& source, const RECT& dest) const;

 private:
  bool SetupDisplay(int width, int height, int colorCount, const uint8_t* bits, const RGBQUAD* table);
  int Stretch(HDC dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const;

  BITMAPINFOHEADER* header_ = nullptr;
  uint8_t* bits_ = nullptr;
  const RGBQUAD* colorTable_ = nullptr;
  std::vector<uint8_t> ownHeader_;
  std::vector<uint8_t> ownBits_;
  std::vector<uint8_t> ditheredBits_;
  std::vector<uint8_t> displayInfo_;
  const uint8_t* displayBits_ = nullptr;
  HPALETTE palette_ = nullptr;
  bool displayIs8Bit_;
  bool dithered_ = false;
  uint32_t lineBytes_ = 0;
  uint32_t imageSize_ = 0;
  bool borrowed_ = false;
  int width_ = 0, height_ = 0;
  bool topDown_ = false;
};
