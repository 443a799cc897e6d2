/*
 * Resamples a picture block by block, the vertical stage first and then the horizontal. Reset
 * turns the mode into a target resolution per axis, sets at most one reduce or interpolate flag
 * per axis, builds a CScalingTable for each axis and creates the destination. The vertical stages
 * carry m_tablePos, m_linePos and, when interpolating, the last output line from block to block;
 * the horizontal stages need only the table. The Calc methods size blocks from the vertical table,
 * so Reset must come first.
 */
#include "CScaling.h"

#include "AllocZeroed.h"

#include <algorithm>
#include <cstring>

namespace {

// Interpolated values are computed in single precision and rounded by
// adding 0.5 (in double precision) and truncating.
inline uint8_t Rnd(float value) { return static_cast<uint8_t>(value + 0.5); }

}  // namespace

// Both buffers are one padded source line long: m_line keeps the last vertical output line, and
// m_work holds the copy a horizontal pass reads.
int CScaling::AllocBuffer(int32_t bytes) {
  return bytes >= 0 && AllocZeroed(m_line, static_cast<size_t>(bytes)) &&
         AllocZeroed(m_work, static_cast<size_t>(bytes));
}

void CScaling::FreeBuffer() {
  std::vector<uint8_t>().swap(m_line);
  std::vector<uint8_t>().swap(m_work);
}

int CScaling::Reset(CDib* source, CDib* destination, uint16_t resolution, uint16_t mode) {
  m_source = source;
  m_destination = destination;
  m_tablePos = m_linePos = 0;
  m_hReduce = m_hInterpolate = m_vReduce = m_vInterpolate = 0;
  if (!source || !destination) return 0;
  uint16_t xs = 0, ys = 0;
  source->GetDPI(&xs, &ys);
  uint16_t xt = mode, yt = mode;
  switch (mode) {
    case kModeExact: xt = yt = resolution; break;
    // Enlarge keeps the larger of the source and requested resolution on each axis: a 300 dpi
    // source asked for 200 stays at 300, so that axis is not scaled.
    case kModeEnlarge: xt = std::max(xs, resolution), yt = std::max(ys, resolution); break;
    case kModeReduce: xt = std::min(xs, resolution), yt = std::min(ys, resolution); break;
    default: break;
  }
  if (xs == 0 || ys == 0 || xt == 0 || yt == 0) return 0;
  m_hReduce = xt < xs;
  m_hInterpolate = xt > xs;
  m_vReduce = yt < ys;
  m_vInterpolate = yt > ys;

  m_bits = source->GetNBit();
  m_srcWidth = source->GetWidth();
  m_srcHeight = source->GetHeight();
  if (!AllocBuffer(source->GetLineByte())) return 0;
  m_dstWidth = m_hTable.Reset(xs, xt, m_srcWidth);
  m_dstHeight = m_vTable.Reset(ys, yt, m_srcHeight);
  if (m_hTable.Size() == 0 || m_vTable.Size() == 0) {
    FreeBuffer();
    return 0;
  }
  if (IsSupportedBitCount(m_bits) &&
      !destination->NewBmp(m_bits, m_dstHeight, m_dstWidth, xt, yt, PaddedLineBytes(LineBytesOf(m_bits, m_dstWidth)),
                           PaletteColoursOf(m_bits), nullptr)) {
    FreeBuffer();
    return 0;
  }
  return 1;
}

int32_t CScaling::Convert(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  if (!m_source || m_vTable.Size() == 0 || !block || lines <= 0) return 0;
  // The horizontal stage reads output only when a vertical stage wrote there. With output given
  // but no vertical stage, it reads the block and writes to output.
  uint8_t* horizontalInput = block;
  if (m_vReduce || m_vInterpolate) {
    lines = m_vReduce ? VReduce(output, block, lines) : VInterpolate(output, block, lines);
    if (lines == 0) return 0;
    if (output) horizontalInput = output;
  }
  if (m_hReduce) HReduce(output, horizontalInput, lines, padded);
  else if (m_hInterpolate) HInterpolate(output, horizontalInput, lines, padded);
  return lines;
}

// ---- vertical stages (padded source lines) ----

int32_t CScaling::VReduce(uint8_t* output, uint8_t* block, int32_t lines) {
  const size_t lineBytes = static_cast<size_t>(m_source->GetLineByte());
  uint8_t* out = output ? output : block;
  int32_t remaining = lines, in = 0, produced = 0;
  while (remaining > 0 && m_tablePos < m_dstHeight) {
    const int32_t offset = m_vTable[m_tablePos] - m_linePos;
    // A kept line past this block ends the loop; the next block finds it relative to the advanced
    // m_linePos.
    if (offset < 0 || offset >= remaining) break;
    in += offset;
    // memmove, because out may be the block itself. Since produced never exceeds in, copying
    // forward never overwrites an unread line.
    std::memmove(out + produced * lineBytes, block + in * lineBytes, lineBytes);
    m_linePos += offset + 1;
    remaining -= offset + 1;
    ++in;
    ++m_tablePos;
    ++produced;
  }
  m_linePos += remaining;
  return produced;
}

int32_t CScaling::VInterpolate(uint8_t* output, uint8_t* block, int32_t lines) {
  // Blocks never reach past the picture: the table has one entry per source line.
  lines = std::min(lines, m_srcHeight - m_tablePos);
  if (lines <= 0) return 0;
  const int32_t lineBytes = m_source->GetLineByte();
  const size_t stride = static_cast<size_t>(lineBytes);
  uint8_t* out = output ? output : block;
  const int32_t base = m_linePos;
  const int32_t last = m_vTable[m_tablePos + lines - 1];
  const int32_t produced = last - base + 1;

  // From the last line to the first: every line moves down (or stays), so
  // the lines not yet moved are never overwritten.
  int32_t right = produced - 1;
  std::memmove(out + right * stride, block + (lines - 1) * stride, stride);
  for (int32_t i = lines - 2; i >= 0; --i) {
    const int32_t left = m_vTable[m_tablePos + i] - base;
    std::memmove(out + left * stride, block + i * stride, stride);
    if (right - left >= 2) {
      FillBetween(out + left * stride, out + right * stride, right - left, lineBytes, lineBytes,
                  out + (left + 1) * stride);
    }
    right = left;
  }
  // The previous block's last line sits at destination index -1.
  if (m_tablePos > 0 && right >= 1) {
    FillBetween(m_line.data(), out + right * stride, right + 1, lineBytes, lineBytes, out);
  }
  m_tablePos += lines;
  m_linePos = last + 1;
  std::memcpy(m_line.data(), out + (produced - 1) * stride, stride);
  return produced;
}

// Fills the items between `left` (destination index d) and `right` (index
// d + gap): item d + m gets right - (gap - m) x (left - right) / -gap. With
// one item between, that is the rounded mean exactly.
void CScaling::FillBetween(const uint8_t* left, const uint8_t* right, int32_t gap, int32_t bytes, int32_t stride,
                           uint8_t* firstBetween) {
  if (gap == 2) {
    for (int32_t x = 0; x < bytes; ++x) {
      firstBetween[x] = static_cast<uint8_t>((left[x] + right[x] + 1) >> 1);
    }
    return;
  }
  const float span = static_cast<float>(-gap);
  for (int32_t x = 0; x < bytes; ++x) {
    // Each byte position is interpolated on its own, so the channels of a pixel never mix. With
    // left 0, right 30 and gap 3, the step is 10 and the items are 10 and 20.
    const float step = static_cast<float>(left[x] - right[x]) / span;
    for (int32_t j = 1; j < gap; ++j) {
      firstBetween[static_cast<size_t>(gap - j - 1) * stride + x] = Rnd(right[x] - j * step);
    }
  }
}

// ---- horizontal stages ----

CScaling::Strides CScaling::HorizontalStrides(int padded) const {
  const int32_t source = LineBytesOf(m_bits, m_srcWidth);
  const int32_t destination = LineBytesOf(m_bits, m_dstWidth);
  if (padded) return {PaddedLineBytes(source), PaddedLineBytes(destination)};
  return {source, destination};
}

void CScaling::HReduce(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  // Only 1, 8 and 24 bits are scaled across; other bit counts write nothing.
  switch (m_bits) {
    case 1: HReduce1(output, block, lines, padded); break;
    case 8: HReduce8(output, block, lines, padded); break;
    case 24: HReduce24(output, block, lines, padded); break;
    default: break;
  }
}

void CScaling::HInterpolate(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  switch (m_bits) {
    case 1: HInterpolate1(output, block, lines, padded); break;
    case 8: HInterpolateGray8(output, block, lines, padded); break;
    case 24: HInterpolate24(output, block, lines, padded); break;
    default: break;
  }
}

void CScaling::HReduce8(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  HReduceBytes<1>(output, block, lines, padded);
}

void CScaling::HReduce24(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  HReduceBytes<3>(output, block, lines, padded);
}

// Forward through lines and pixels: a destination pixel never lies after
// the source pixel it takes, so the work can be done in place.
template <int PixelBytes>
void CScaling::HReduceBytes(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  const Strides s = HorizontalStrides(padded);
  uint8_t* out = output ? output : block;
  const int32_t* entry = m_hTable.Data();
  for (int32_t y = 0; y < lines; ++y) {
    const uint8_t* src = block + static_cast<size_t>(y) * s.source;
    // Destination lines are no wider than source lines, so line y's output starts at or before its
    // input and never reaches an unread line.
    uint8_t* dst = out + static_cast<size_t>(y) * s.destination;
    for (int32_t j = 0; j < m_dstWidth; ++j, dst += PixelBytes) {
      // At 600 to 300 dpi entry[j] is 2j + 1, so destination pixel j copies source pixel 2j + 1.
      const uint8_t* from = src + static_cast<size_t>(entry[j]) * PixelBytes;
      for (int b = 0; b < PixelBytes; ++b) dst[b] = from[b];
    }
  }
}

// Bits are most significant first; each source line is copied aside first,
// since output bytes are cleared before their first bit is set.
void CScaling::HReduce1(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  const Strides s = HorizontalStrides(padded);
  uint8_t* out = output ? output : block;
  const int32_t* entry = m_hTable.Data();
  const size_t sourceBytes = static_cast<size_t>(LineBytesOf(1, m_srcWidth));
  for (int32_t y = 0; y < lines; ++y) {
    std::memcpy(m_work.data(), block + static_cast<size_t>(y) * s.source, sourceBytes);
    uint8_t* dst = out + static_cast<size_t>(y) * s.destination;
    const uint8_t* src = m_work.data();
    for (int32_t j = 0; j < m_dstWidth; ++j) {
      if ((j & 7) == 0) dst[j >> 3] = 0;
      const int32_t x = entry[j];
      // Bits run most significant first: source pixel 10 is bit 0x20 of byte 1.
      if (src[x >> 3] & (0x80 >> (x & 7))) dst[j >> 3] |= static_cast<uint8_t>(0x80 >> (j & 7));
    }
  }
}

void CScaling::HInterpolateGray8(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  HInterpolateBytes<1>(output, block, lines, padded);
}

void CScaling::HInterpolate24(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  HInterpolateBytes<3>(output, block, lines, padded);
}

// Lines from the last to the first (destination lines are wider); each line
// is copied aside and rebuilt from its copy.
template <int PixelBytes>
void CScaling::HInterpolateBytes(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  const Strides s = HorizontalStrides(padded);
  uint8_t* out = output ? output : block;
  const int32_t* entry = m_hTable.Data();
  const size_t sourceBytes = static_cast<size_t>(m_srcWidth) * PixelBytes;
  for (int32_t y = lines - 1; y >= 0; --y) {
    std::memcpy(m_work.data(), block + static_cast<size_t>(y) * s.source, sourceBytes);
    const uint8_t* src = m_work.data();
    uint8_t* dst = out + static_cast<size_t>(y) * s.destination;
    for (int32_t i = 0; i < m_srcWidth; ++i) {
      // Source pixel i lands at entry[i], and the run back to entry[i - 1] is filled from the
      // copy, so earlier writes never disturb the inputs. At 300 to 600 dpi, pixels a b c become
      // a, mean(a b), b, mean(b c), c.
      uint8_t* to = dst + static_cast<size_t>(entry[i]) * PixelBytes;
      const uint8_t* from = src + static_cast<size_t>(i) * PixelBytes;
      for (int b = 0; b < PixelBytes; ++b) to[b] = from[b];
      if (i == 0) continue;
      const int32_t gap = entry[i] - entry[i - 1];
      if (gap >= 2) {
        FillBetween(from - PixelBytes, from, gap, PixelBytes, PixelBytes,
                    dst + static_cast<size_t>(entry[i - 1] + 1) * PixelBytes);
      }
    }
  }
}

// Bits replicate: source pixel k (k >= 1) fills the destination bits from
// entry[k - 1] to entry[k] - 1, the last one on to the last destination bit;
// the first source pixel is not used.
void CScaling::HInterpolate1(uint8_t* output, uint8_t* block, int32_t lines, int padded) {
  const Strides s = HorizontalStrides(padded);
  uint8_t* out = output ? output : block;
  const int32_t* entry = m_hTable.Data();
  const size_t sourceBytes = static_cast<size_t>(LineBytesOf(1, m_srcWidth));
  const size_t destinationBytes = static_cast<size_t>(LineBytesOf(1, m_dstWidth));
  for (int32_t y = lines - 1; y >= 0; --y) {
    std::memcpy(m_work.data(), block + static_cast<size_t>(y) * s.source, sourceBytes);
    const uint8_t* src = m_work.data();
    uint8_t* dst = out + static_cast<size_t>(y) * s.destination;
    std::memset(dst, 0, destinationBytes);
    for (int32_t k = 1; k < m_srcWidth; ++k) {
      if (!(src[k >> 3] & (0x80 >> (k & 7)))) continue;
      // At 300 to 600 dpi with 4 pixels (entries 0 2 4 6, width 7), pixel 1 fills bits 0 and 1,
      // pixel 2 fills bits 2 and 3, and pixel 3 fills bits 4 to 6. A one-pixel line comes out
      // clear.
      const int32_t end = k == m_srcWidth - 1 ? m_dstWidth : entry[k];
      for (int32_t j = entry[k - 1]; j < end; ++j) dst[j >> 3] |= static_cast<uint8_t>(0x80 >> (j & 7));
    }
  }
}

// ---- block planning ----

int32_t CScaling::CalcSrcBNLine(int32_t destinationLines) const {
  if (!m_source || !m_destination) return destinationLines;
  const int64_t d = m_destination->GetLineByte();
  // e is the source line size only under horizontal reduction, which scales the count by the ratio
  // of line sizes: 100-byte destination lines, 200-byte source lines and 10 lines give 5.
  // Otherwise d / e is 1.
  const int64_t e = m_hReduce ? m_source->GetLineByte() : d;
  if (e == 0) return destinationLines;
  if (m_vInterpolate && m_srcHeight > 0 && m_vTable[m_srcHeight - 1] - m_linePos + 1 > destinationLines) {
    int32_t i = m_tablePos;
    while (i < m_srcHeight && m_vTable[i] - m_linePos + 1 <= destinationLines) ++i;
    return static_cast<int32_t>(d * (i - m_tablePos) / e);
  }
  return static_cast<int32_t>(d * destinationLines / e);
}

int32_t CScaling::CalcMaxDesBNLine(int32_t sourceLines) const {
  if (!m_source || !m_destination) return sourceLines;
  const int32_t h = m_srcHeight, d = m_dstHeight;
  if (h >= d) return std::min(sourceLines, d);
  if (sourceLines >= h) return d;
  if (sourceLines <= 0) return 0;
  int32_t most = 0;
  // Whole blocks of sourceLines, each producing from one past the previous block's last landing
  // (-1 before the first) to its own. Table 0 2 4 6 8 with 2 lines gives 3, then 4, so 4.
  for (int32_t i = sourceLines - 1; i < h; i += sourceLines) {
    const int32_t before = i - sourceLines < 0 ? -1 : m_vTable[i - sourceLines];
    most = std::max(most, m_vTable[i] - before);
  }
  return most;
}

int32_t CScaling::CalcMaxSrcBNLine(int32_t destinationLines) const {
  if (!m_source || !m_destination) return destinationLines;
  const int32_t h = m_srcHeight, d = m_dstHeight;
  if (h >= d) return std::min(destinationLines, d);
  if (destinationLines >= d) return d;
  int32_t start = 0, longest = 0;
  // A group closes when its destination span would exceed the request: table 0 2 4 6 8 with 4
  // lines gives groups of 2, 2 and 1, so 2.
  for (int32_t i = 1; i < h; ++i) {
    if (m_vTable[i] - m_vTable[start] + 1 > destinationLines) {
      longest = std::max(longest, i - start);
      start = i;
    }
  }
  return std::max(longest, h - start);
}

int32_t CScaling::GetDesNPoint(uint16_t n) const {
  if (n == 0 || n >= m_hTable.Size()) return 0;
  // Entry n - 1 plus one: with interpolation table 0 2 4 6 8, n = 3 gives 5 destination points.
  return m_hTable[n - 1] + 1;
}

int CScaling::IsReduce(int* horizontal, int* vertical) const {
  if (horizontal) *horizontal = m_hReduce;
  if (vertical) *vertical = m_vReduce;
  return m_hReduce || m_vReduce;
}

int CScaling::IsInterpolate(int* horizontal, int* vertical) const {
  if (horizontal) *horizontal = m_hInterpolate;
  if (vertical) *vertical = m_vInterpolate;
  return m_hInterpolate || m_vInterpolate;
}
