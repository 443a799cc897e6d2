// CFillArea: dark-edge fill. Whitens the dark border that the scanner's
// cover leaves at both ends of every line: each line is walked from both
// ends toward the middle until a run of light pixels is met.
#pragma once

#include "CDib.h"

#include <cstdint>

class CFillArea {
public:
  CFillArea() = default;

  // A pixel is dark below the threshold; an end stops after `runLength`
  // light pixels; a dark pixel of a gray or 24-bit line is whitened in
  // `linesUp` lines in all (its own and those above it within the block).
  int Reset(CDib* picture, int16_t runLength, int16_t linesUp, uint8_t threshold);
  // Gray, 1-bit and 24-bit pictures; 0 for any other.
  int FillDarkEdge(uint8_t* block, int32_t lines);

protected:
  int FillDarkEdgeGray8(uint8_t* block, int32_t lines);
  int FillDarkEdge1(uint8_t* block, int32_t lines);
  int FillDarkEdge24(uint8_t* block, int32_t lines);

private:
  template <int bytes, bool darkRestartsRun>
  void FillLines(uint8_t* block, int32_t lines) const;

  CDib* m_picture = nullptr;
  uint8_t m_threshold = 0;
  int16_t m_runLength = 0;
  int16_t m_linesUp = 0;
};
