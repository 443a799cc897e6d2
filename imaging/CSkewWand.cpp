#include "CSkewWand.h"

#include <algorithm>
#include <cmath>

namespace {

// The reciprocal of the library's degree factor, not 180 / pi.
constexpr double kDegreesPerRadian = 57.295780490442965;

}  // namespace

int CSkewWand::Reset(CDib* picture, int16_t startLine, int16_t runLength, uint8_t threshold) {
  m_picture = picture;
  m_runLength = runLength;
  m_threshold = threshold;
  m_found = false;
  m_paper = Paper{};
  m_paper.topLine = m_paper.bottomLine = startLine;
  return 1;
}

int CSkewWand::FindEdge(const uint8_t* block, int32_t lines) {
  if (!m_picture || !block || m_picture->IsGray8() || m_picture->GetNBit() != 24) return 0;
  FindEdge24(block, lines);
  return 1;
}

// Left edge: the pixel after the last dark one met from the left before a
// run of light pixels; right edge: the pixel before the last dark one met
// from the right (the width when there is none). A line holds paper when
// more than a run of pixels lies between them.
void CSkewWand::FindEdge24(const uint8_t* block, int32_t lines) {
  const int32_t width = m_picture->GetWidth();
  const int32_t stride = m_picture->GetLineByte();
  const uint8_t t = m_threshold;
  const int32_t run = m_runLength;
  auto dark = [t](const uint8_t* p) { return p[0] < t && p[1] < t && p[2] < t; };
  for (int32_t y = std::max(0, m_paper.topLine); y < lines; ++y) {
    const uint8_t* line = block + static_cast<size_t>(y) * stride;
    int32_t left = 0;
    for (int32_t x = 0, light = 0; x < width && light < run; ++x) {
      if (dark(line + 3 * x)) {
        left = x + 1;
        light = 0;
      } else {
        ++light;
      }
    }
    int32_t right = width;
    for (int32_t x = width - 1, light = 0; x >= 0 && light < run; --x) {
      if (dark(line + 3 * x)) {
        right = x - 1;
        light = 0;
      } else {
        ++light;
      }
    }
    if (right - left + 1 > run) TakeLine(y, left, right);
  }
}

void CSkewWand::TakeLine(int32_t line, int32_t left, int32_t right) {
  Paper& p = m_paper;
  if (!m_found) {
    m_found = true;
    p.topLine = p.leftFirstLine = p.leftLastLine = p.rightFirstLine = p.rightLastLine = line;
    p.leftX = p.topLeftX = p.bottomLeftX = left;
    p.rightX = p.topRightX = p.bottomRightX = right;
    p.bottomLine = line + 1;
    return;
  }
  const int32_t previousRight = p.rightX;
  if (left < p.leftX) {
    p.leftX = left;
    p.leftFirstLine = p.leftLastLine = line;
  } else if (left == p.leftX) {
    p.leftLastLine = line;
  }
  if (right > p.rightX) {
    p.rightX = right;
    p.rightFirstLine = p.rightLastLine = line;
  } else if (right == p.rightX) {
    p.rightLastLine = line;
  }
  p.bottomLeftX = left;
  p.bottomRightX = right;
  p.bottomLine = right >= previousRight ? line + 1 : line;
}

void CSkewWand::GetRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int16_t margin) const {
  const Paper& p = m_paper;
  const bool flatTop = margin != 0 && p.topRightX - p.topLeftX > 1;
  const bool flatBottom = margin != 0 && p.bottomRightX - p.bottomLeftX > 1;
  const int32_t width = m_picture ? m_picture->GetWidth() : 0;
  const int32_t height = m_picture ? m_picture->GetHeight() : 0;
  if (left) *left = std::max(0, p.leftX);
  if (top) *top = std::max(0, flatTop ? p.topLine - margin : p.topLine);
  if (right) *right = std::min(width, p.rightX);
  if (bottom) *bottom = std::min(height, flatBottom ? p.bottomLine + margin : p.bottomLine);
}

// The smallest of the four corner angles is the paper's tilt; its corner
// tells the direction.
double CSkewWand::CalcSkewAngle() const {
  const Paper& p = m_paper;
  const double topLeft = std::atan2(p.leftFirstLine - p.topLine, p.topLeftX - p.leftX);
  const double topRight = std::atan2(p.rightFirstLine - p.topLine, p.rightX - p.topRightX);
  const double bottomLeft = std::atan2(p.bottomLine - p.leftLastLine, p.bottomLeftX - p.leftX);
  const double bottomRight = std::atan2(p.bottomLine - p.rightLastLine, p.rightX - p.bottomRightX);
  const double a = std::min({topLeft, topRight, bottomLeft, bottomRight});
  const double degrees = a * kDegreesPerRadian;
  return a == topLeft || a == bottomRight ? -degrees : degrees;
}
