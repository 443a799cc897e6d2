/*
 * Checks the header block of a BMP file read into memory before its bits are used. The parameter
 * available counts the bytes in the buffer, and fileSize counts the whole file. A failed check
 * returns a layout whose failure names the reason. On success the layout holds the header block
 * size, bits offset, picture size, depth, colour count and image size.
 */
#include "DibFileLayout.h"

#include <cstring>

namespace {

// The largest picture a control-center page may be: 256 MB of bits.
constexpr uint64_t kMaxImageSize = 256u << 20;

// Reads are little-endian; the top byte is widened first, so shifting it by 24 stays unsigned.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

DibFileLayout Fail(const char* why) {
  DibFileLayout layout;
  layout.failure = why;
  return layout;
}

bool ValidBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

uint32_t DibRowBytes(int width, int bitCount) {
  // Rows are padded to 4 bytes: a width of 3 at 24 bits is 72 bits, rounded up to 96, giving 12
  // bytes.
  return static_cast<uint32_t>((static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4);
}

DibFileLayout CheckDibFile(const uint8_t* file, size_t available, uint64_t fileSize) {
  if (available < kBmpFileHeaderSize || fileSize < kBmpFileHeaderSize) return Fail("short file header");
  if (file[0] != 'B' || file[1] != 'M') return Fail("not a BMP file");
  const uint32_t bitsOffset = U32(file + 10);
  if (bitsOffset < kBmpFileHeaderSize + kDibInfoHeaderSize || bitsOffset > fileSize) return Fail("bad bits offset");
  if (available < bitsOffset) return Fail("short header block");
  const uint8_t* info = file + kBmpFileHeaderSize;
  if (U32(info) != kDibInfoHeaderSize) return Fail("header size is not 40");
  DibFileLayout l;
  l.headerBytes = bitsOffset - kBmpFileHeaderSize;
  l.bitsOffset = bitsOffset;
  l.width = static_cast<int32_t>(U32(info + 4));
  l.height = static_cast<int32_t>(U32(info + 8));
  l.bitCount = U16(info + 14);
  if (U16(info + 12) != 1 || U32(info + 16) != 0) return Fail("compressed or more than one plane");
  if (l.width <= 0 || l.height <= 0 || !ValidBitCount(l.bitCount)) return Fail("bad picture size or depth");
  const uint32_t used = U32(info + 32);
  // Up to 8 bits the table may hold 1 << bitCount entries; deeper pictures may carry an optional
  // table of up to 256.
  const uint32_t maxColours = l.bitCount <= 8 ? 1u << l.bitCount : 0;
  if (used > maxColours && !(l.bitCount > 8 && used <= 256)) return Fail("too many colours");
  l.colours = static_cast<int>(used ? used : maxColours);
  if (kDibInfoHeaderSize + 4ull * l.colours > l.headerBytes) return Fail("colour table beyond the header block");
  const uint64_t image = static_cast<uint64_t>(DibRowBytes(l.width, l.bitCount)) * l.height;
  // The size is computed in 64 bits, so large dimensions cannot wrap before the 256 MB and
  // end-of-file checks.
  if (image > kMaxImageSize || bitsOffset + image > fileSize) return Fail("bits beyond the file");
  l.imageSize = static_cast<uint32_t>(image);
  l.ok = true;
  return l;
}
