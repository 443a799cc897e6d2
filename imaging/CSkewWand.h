// CSkewWand: finds the paper on a 24-bit preview scanned against the dark
// cover: its bounding rectangle and its skew angle in degrees.
#pragma once

#include "CDib.h"

#include <cstdint>

class CSkewWand {
public:
  // Where the paper's extremes lie, in pixels and in the block's own lines.
  struct Paper {
    int32_t leftX, leftFirstLine, leftLastLine;     // leftmost edge
    int32_t topLine, topLeftX, topRightX;           // first paper line
    int32_t rightX, rightFirstLine, rightLastLine;  // rightmost edge
    int32_t bottomLine, bottomLeftX, bottomRightX;  // last paper line
  };

  CSkewWand() = default;

  // A pixel is dark when blue, green and red are all below the threshold;
  // an edge walk stops after `runLength` light pixels. Lines are examined
  // from `startLine` on.
  int Reset(CDib* picture, int16_t startLine, int16_t runLength, uint8_t threshold);
  // 0 unless the picture is 24 bits; else examines the block, 1.
  int FindEdge(const uint8_t* block, int32_t lines);
  // The paper's rectangle, grown by the margin at a flat top or bottom edge
  // and held within the picture.
  void GetRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int16_t margin) const;
  // Positive when the paper's right side lies lower in the block's line
  // order than its left side, negative the other way round.
  double CalcSkewAngle() const;

  bool IsFound() const { return m_found; }
  const Paper& GetPaper() const { return m_paper; }

protected:
  void FindEdge24(const uint8_t* block, int32_t lines);

private:
  void TakeLine(int32_t line, int32_t left, int32_t right);

  CDib* m_picture = nullptr;
  bool m_found = false;
  uint8_t m_threshold = 0;
  int16_t m_runLength = 0;
  Paper m_paper{};
};
