#include "CFillArea.h"

#include <algorithm>
#include <cstring>

int CFillArea::Reset(CDib* picture, int16_t runLength, int16_t linesUp, uint8_t threshold) {
  m_picture = picture;
  m_runLength = runLength;
  m_linesUp = linesUp;
  m_threshold = threshold;
  return 1;
}

int CFillArea::FillDarkEdge(uint8_t* block, int32_t lines) {
  if (!m_picture || !block) return 0;
  if (m_picture->IsGray8()) return FillDarkEdgeGray8(block, lines);
  switch (m_picture->GetNBit()) {
    case 1: return FillDarkEdge1(block, lines);
    case 24: return FillDarkEdge24(block, lines);
    default: return 0;
  }
}

int CFillArea::FillDarkEdgeGray8(uint8_t* block, int32_t lines) {
  FillLines<1, false>(block, lines);
  return 1;
}

int CFillArea::FillDarkEdge24(uint8_t* block, int32_t lines) {
  FillLines<3, true>(block, lines);
  return 1;
}

// Both ends advance one pixel a step, the left end first, for at most the
// line's width in steps; an end stops once its count of light pixels
// reaches the run length. A dark pixel is whitened in its own line and the
// lines above it, min(lines up, k + 1) lines in all for the block's line k.
template <int bytes, bool darkRestartsRun>
void CFillArea::FillLines(uint8_t* block, int32_t lines) const {
  const int32_t width = m_picture->GetWidth();
  const int32_t stride = m_picture->GetLineByte();
  const uint8_t threshold = m_threshold;
  const int32_t run = m_runLength;
  for (int32_t k = 0; k < lines; ++k) {
    uint8_t* line = block + static_cast<size_t>(k) * stride;
    const int32_t depth = std::max(0, std::min<int32_t>(m_linesUp, k + 1));
    auto visit = [&](int32_t x, int32_t& light) {
      uint8_t* pixel = line + static_cast<size_t>(x) * bytes;
      bool dark = true;
      for (int c = 0; c < bytes; ++c) dark = dark && pixel[c] < threshold;
      if (!dark) {
        ++light;
        return;
      }
      for (int32_t i = 0; i < depth; ++i) std::memset(pixel - static_cast<ptrdiff_t>(i) * stride, 0xFF, bytes);
      if (darkRestartsRun) light = 0;
    };
    int32_t left = 0, right = 0;
    for (int32_t step = 0; step < width && (left < run || right < run); ++step) {
      if (left < run) visit(step, left);
      if (right < run) visit(width - 1 - step, right);
    }
  }
}

// Bits are light at 1; a dark bit is set in its own line only. The left end
// starts at the first byte's most significant bit, the right end at the
// least significant bit of the line's last byte.
int CFillArea::FillDarkEdge1(uint8_t* block, int32_t lines) {
  const int32_t width = m_picture->GetWidth();
  const int32_t stride = m_picture->GetLineByte();
  const int32_t lastBit = m_picture->GetWByte() * 8 - 1;
  const int32_t run = m_runLength;
  for (int32_t k = 0; k < lines; ++k) {
    uint8_t* line = block + static_cast<size_t>(k) * stride;
    auto visit = [line](int32_t bit, int32_t& light) {
      uint8_t& byte = line[bit / 8];
      const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
      if (byte & mask) {
        ++light;
      } else {
        byte = static_cast<uint8_t>(byte | mask);
        light = 0;
      }
    };
    int32_t left = 0, right = 0;
    for (int32_t step = 0; step < width && (left < run || right < run); ++step) {
      if (left < run) visit(step, left);
      if (right < run) visit(lastBit - step, right);
    }
  }
  return 1;
}
