/*
 * Line transforms for a scan pipeline, plus a rotation stage that only sizes its output. HFlip
 * dispatches on bit count to mirrors built on two helpers: one reverses whole units, the other
 * reverses bytes and then remaps each byte through a table. Reset stores the cosine and carry size
 * that CalcSrcBNLine reads, and Rotate returns blocks unchanged.
 */
#include "CRotate.h"

#include "AllocZeroed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The stage's own degree factor, a little below pi / 180: 30 degrees on a
// picture 100 pixels wide carries 49 lines, not 50.
constexpr double kRadiansPerDegree = 0.017453292222222222;

// Each byte with its bits in reverse order.
struct BitReverse {
  constexpr BitReverse() : table() {
    for (int i = 0; i < 256; ++i) {
      int r = 0;
      // Bit b moves to bit 7 - b: 0x01 becomes 0x80, and 0x03 becomes 0xC0.
      for (int b = 0; b < 8; ++b) r |= ((i >> b) & 1) << (7 - b);
      table[i] = static_cast<uint8_t>(r);
    }
  }
  uint8_t table[256];
};
constexpr BitReverse kBitReverse;

// Reverses the order of the `unit`-byte units of each line.
template <int unit>
void ReverseUnits(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes) {
  // Bytes past the last whole unit stay in place, as does any padding up to stride: a 24-bit line
  // of 10 bytes swaps 3 units and keeps byte 9.
  const int32_t units = lineBytes / unit;
  for (int32_t y = 0; y < lines; ++y) {
    uint8_t* line = buffer + static_cast<size_t>(y) * stride;
    // An odd unit count leaves the centre unit where it is, and each unit keeps its own byte
    // order.
    for (int32_t i = 0, j = units - 1; i < j; ++i, --j) {
      uint8_t t[unit];
      std::memcpy(t, line + i * unit, unit);
      std::memcpy(line + i * unit, line + j * unit, unit);
      std::memcpy(line + j * unit, t, unit);
    }
  }
}

// Reverses the bytes of each line and maps every byte through `map`.
void ReverseMapped(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes, const uint8_t* map) {
  for (int32_t y = 0; y < lines; ++y) {
    uint8_t* line = buffer + static_cast<size_t>(y) * stride;
    // Byte reversal moves whole bytes, and the map then reorders the pixels inside each byte:
    // 4-bit bytes 0x12 0x34 (pixels 1 2 3 4) become 0x34 0x12, then 0x43 0x21.
    std::reverse(line, line + lineBytes);
    for (int32_t i = 0; i < lineBytes; ++i) line[i] = map[line[i]];
  }
}

struct NibbleSwap {
  constexpr NibbleSwap() : table() {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>((i << 4 | i >> 4) & 0xFF);
  }
  uint8_t table[256];
};
constexpr NibbleSwap kNibbleSwap;

}  // namespace

int CRotate::VFlip(uint8_t* buffer, int32_t lines, int32_t lineBytes) {
  std::vector<uint8_t> work;
  // Lines are packed at lineBytes with no separate stride. A negative width fails before any line
  // moves, and fewer than two lines leave the loop empty.
  if (lineBytes < 0 || !AllocZeroed(work, static_cast<size_t>(lineBytes))) return 0;
  for (int32_t i = 0, j = lines - 1; i < j; ++i, --j) {
    uint8_t* a = buffer + static_cast<size_t>(i) * lineBytes;
    uint8_t* b = buffer + static_cast<size_t>(j) * lineBytes;
    std::memcpy(work.data(), a, static_cast<size_t>(lineBytes));
    std::memcpy(a, b, static_cast<size_t>(lineBytes));
    std::memcpy(b, work.data(), static_cast<size_t>(lineBytes));
  }
  return 1;
}

int CRotate::RBFlip(uint8_t* buffer, int32_t lines, int32_t stride, int32_t width) {
  for (int32_t y = 0; y < lines; ++y) {
    uint8_t* p = buffer + static_cast<size_t>(y) * stride;
    for (int32_t x = 0; x < width; ++x, p += 3) std::swap(p[0], p[2]);
  }
  return 1;
}

int CRotate::HFlip(uint8_t* buffer, uint16_t bitCount, int32_t lines, int32_t stride, int32_t lineBytes) {
  switch (bitCount) {
    case 1: return HFlip1(buffer, lines, stride, lineBytes);
    case 4: return HFlip4(buffer, lines, stride, lineBytes);
    case 8: return HFlip8(buffer, lines, stride, lineBytes);
    case 16: return HFlip16(buffer, lines, stride, lineBytes);
    case 24: return HFlip24(buffer, lines, stride, lineBytes);
    case 32: return HFlip32(buffer, lines, stride, lineBytes);
    default: return 1;
  }
}

int CRotate::HFlip1(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes) {
  ReverseMapped(buffer, lines, stride, lineBytes, kBitReverse.table);
  return 1;
}

int CRotate::HFlip4(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes) {
  ReverseMapped(buffer, lines, stride, lineBytes, kNibbleSwap.table);
  return 1;
}

int CRotate::HFlip8(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes) {
  ReverseUnits<1>(buffer, lines, stride, lineBytes);
  return 1;
}

int CRotate::HFlip16(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes) {
  ReverseUnits<2>(buffer, lines, stride, lineBytes);
  return 1;
}

int CRotate::HFlip24(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes) {
  ReverseUnits<3>(buffer, lines, stride, lineBytes);
  return 1;
}

int CRotate::HFlip32(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes) {
  ReverseUnits<4>(buffer, lines, stride, lineBytes);
  return 1;
}

int CRotate::Reset(CDib* source, CDib* destination, double angle) {
  FreeBuffer();
  // The carry buffer is released first, so every failure leaves none. The negated range test also
  // rejects a NaN angle.
  if (!(angle >= -kMaxAngle && angle <= kMaxAngle) || !source || !destination) return 0;
  const uint16_t bits = source->GetNBit();
  if (!IsSupportedBitCount(bits)) return 0;
  m_source = source;
  m_destination = destination;
  const double radians = angle * kRadiansPerDegree;
  m_cosine = std::cos(radians);
  const double s = std::fabs(std::sin(radians));
  const double c = std::fabs(m_cosine);
  const int32_t w = source->GetWidth();
  const int32_t h = source->GetHeight();
  // A carry of 0 keeps the source size. At 100 wide by 200 high and 30 degrees: carry 49, width
  // trunc(99.99 + 86.60 + 2) = 188, height trunc(173.20 + 49) = 222.
  const int32_t carry = static_cast<int32_t>(w * s);
  int32_t width = w, height = h;
  if (carry > 0) {
    width = static_cast<int32_t>(h * s + w * c + 2);
    height = static_cast<int32_t>(h * c + carry);
  }
  uint16_t xDpi = 0, yDpi = 0;
  source->GetDPI(&xDpi, &yDpi);
  if (!destination->NewBmp(bits, height, width, xDpi, yDpi, PaddedLineBytes(LineBytesOf(bits, width)),
                           PaletteColoursOf(bits), nullptr)) {
    return 0;
  }
  return carry > 0 ? AllocBuffer(carry) : 1;
}

int32_t CRotate::Rotate(uint8_t*, int32_t lines) const { return lines; }

int32_t CRotate::CalcSrcBNLine(int32_t lines) const {
  if (m_carry.empty()) return 0;
  // The carry plus the block's lines (capped at the picture height) times the cosine: carry 49 and
  // 100 lines at 30 degrees give trunc(49 + 86.6) = 135.
  return static_cast<int32_t>(m_carryLines + std::min(lines, m_source->GetHeight()) * std::fabs(m_cosine));
}

int CRotate::AllocBuffer(int32_t lines) {
  // Two more destination lines than the carry, computed in 64 bits so a large count cannot wrap;
  // m_carryLines is set only on success.
  const int64_t bytes = (static_cast<int64_t>(lines) + 2) * m_destination->GetLineByte();
  if (bytes > CDib::kMaxImageBytes || !AllocZeroed(m_carry, static_cast<size_t>(bytes))) return 0;
  m_carryLines = lines;
  return 1;
}

void CRotate::FreeBuffer() {
  // Swapping with an empty vector releases the storage, which clear would keep.
  std::vector<uint8_t>().swap(m_carry);
  m_carryLines = 0;
}
