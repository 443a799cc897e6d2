// The records of a BMP file and of a logical palette, declared here so that
// platform-free code needs no Windows header. Fields keep their customary
// names; every record is byte-packed and little-endian on both targets.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct BmpFileHeader {
  uint16_t bfType;       // "BM"
  uint32_t bfSize;       // whole file
  uint16_t bfReserved1;
  uint16_t bfReserved2;
  uint32_t bfOffBits;    // start of the image lines
};

struct BmpInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;      // positive: bottom-up lines
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};

struct BmpRgbQuad {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};

struct BmpPaletteEntry {
  uint8_t peRed;
  uint8_t peGreen;
  uint8_t peBlue;
  uint8_t peFlags;
};

// Same layout as the platform's LOGPALETTE: a version word, an entry count,
// then the entries (declared with one, allocated with as many as needed).
struct BmpLogPalette {
  uint16_t palVersion;
  uint16_t palNumEntries;
  BmpPaletteEntry palPalEntry[1];
};

#pragma pack(pop)

constexpr uint16_t kBmpType = 0x4D42;  // "BM" read little-endian
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpFileHeaderSize = 14;

static_assert(sizeof(BmpFileHeader) == 14, "BMP file header is 14 bytes");
static_assert(offsetof(BmpFileHeader, bfSize) == 2, "bfSize at 2");
static_assert(offsetof(BmpFileHeader, bfReserved1) == 6, "bfReserved1 at 6");
static_assert(offsetof(BmpFileHeader, bfOffBits) == 10, "bfOffBits at 10");

static_assert(sizeof(BmpInfoHeader) == 40, "BMP info header is 40 bytes");
static_assert(offsetof(BmpInfoHeader, biWidth) == 4, "biWidth at 4");
static_assert(offsetof(BmpInfoHeader, biHeight) == 8, "biHeight at 8");
static_assert(offsetof(BmpInfoHeader, biPlanes) == 12, "biPlanes at 12");
static_assert(offsetof(BmpInfoHeader, biBitCount) == 14, "biBitCount at 14");
static_assert(offsetof(BmpInfoHeader, biCompression) == 16, "biCompression at 16");
static_assert(offsetof(BmpInfoHeader, biSizeImage) == 20, "biSizeImage at 20");
static_assert(offsetof(BmpInfoHeader, biXPelsPerMeter) == 24, "biXPelsPerMeter at 24");
static_assert(offsetof(BmpInfoHeader, biYPelsPerMeter) == 28, "biYPelsPerMeter at 28");
static_assert(offsetof(BmpInfoHeader, biClrUsed) == 32, "biClrUsed at 32");
static_assert(offsetof(BmpInfoHeader, biClrImportant) == 36, "biClrImportant at 36");

static_assert(sizeof(BmpRgbQuad) == 4, "RGBQUAD is 4 bytes");
static_assert(sizeof(BmpPaletteEntry) == 4, "PALETTEENTRY is 4 bytes");
static_assert(offsetof(BmpLogPalette, palPalEntry) == 4, "palette entries at 4");
