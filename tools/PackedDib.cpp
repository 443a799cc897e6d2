/*
 * Holds a packed device-independent bitmap as one byte vector: the information header, then the
 * palette, then the bottom-up lines. Assign checks and copies a block, Make builds a blank one,
 * and WriteBmp puts a file header in front of it. Header and the helpers that use it read straight
 * from the vector's start, so they need a successful Assign or Make first.
 */
#include "PackedDib.h"

#include "DibPalette.h"

#include <cstdio>
#include <cstring>

namespace {

// Bitmaps above 8 bits have no palette; otherwise biClrUsed counts the colours, and 0 means all
// 2^bits, e.g. 256 for 8 bits.
size_t ColoursOf(const BmpInfoHeader& header) {
  if (header.biBitCount > 8) return 0;
  return header.biClrUsed ? header.biClrUsed : size_t{1} << header.biBitCount;
}

// Lines are padded to whole 4-byte words, e.g. width 10 at 24 bits: (240 + 31) / 32 * 4 = 32
// bytes.
int32_t LineBytesOf(int32_t width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

}  // namespace

bool PackedDib::Assign(const void* dib, size_t size) {
  bytes_.clear();
  BmpInfoHeader header{};
  if (!dib || size < sizeof header) return false;
  std::memcpy(&header, dib, sizeof header);
  const int bits = header.biBitCount;
  if (header.biSize != sizeof header || header.biCompression != 0 || (bits != 1 && bits != 8 && bits != 24) ||
      header.biWidth <= 0 || header.biHeight <= 0 || ColoursOf(header) > 256)
    return false;
  // Trailing bytes past the header, palette and lines are not copied.
  const size_t need = sizeof header + ColoursOf(header) * sizeof(BmpRgbQuad) +
                      size_t(LineBytesOf(header.biWidth, bits)) * size_t(header.biHeight);
  if (need > size) return false;
  const auto* first = static_cast<const uint8_t*>(dib);
  bytes_.assign(first, first + need);
  return true;
}

void PackedDib::Make(int32_t width, int32_t height, int bitCount) {
  BmpInfoHeader header{sizeof(BmpInfoHeader), width, height, 1, uint16_t(bitCount), 0, 0, 0, 0, 0, 0};
  header.biSizeImage = uint32_t(LineBytesOf(width, bitCount) * height);
  // Every byte starts at 0xFF, so the pixels are white; the header and palette are written over it
  // next.
  bytes_.assign(sizeof header + ::PaletteBytes(bitCount) + header.biSizeImage, 0xFF);
  std::memcpy(bytes_.data(), &header, sizeof header);
  FillPalette(bytes_.data() + sizeof header, bitCount);
}

const BmpInfoHeader& PackedDib::Header() const { return *reinterpret_cast<const BmpInfoHeader*>(bytes_.data()); }

int32_t PackedDib::LineBytes() const { return LineBytesOf(Header().biWidth, Header().biBitCount); }

size_t PackedDib::PaletteBytes() const { return ColoursOf(Header()) * sizeof(BmpRgbQuad); }

uint8_t* PackedDib::TopDownLine(int32_t y) {
  // Lines are stored bottom-up, so y = 0 is the last line in memory.
  return bytes_.data() + sizeof(BmpInfoHeader) + PaletteBytes() + size_t(Header().biHeight - 1 - y) * LineBytes();
}

bool PackedDib::WriteBmp(const std::string& path) const {
  if (bytes_.empty()) return false;
  // The pixel offset skips both headers and the palette.
  const BmpFileHeader file{0x4D42, uint32_t(sizeof(BmpFileHeader) + bytes_.size()), 0, 0,
                           uint32_t(sizeof(BmpFileHeader) + sizeof(BmpInfoHeader) + PaletteBytes())};
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                       std::fwrite(bytes_.data(), bytes_.size(), 1, out) == 1;
  // A failed close can lose buffered bytes, so it also makes the write fail.
  return std::fclose(out) == 0 && written;
}
