// CRotate: the line flips of the scan pipeline (mirror, vertical order,
// red/blue swap) and its rotation stage. The stage sizes a destination for
// the angle it is given but passes every block through unchanged: the scan
// session only ever rotates by 0 degrees.
#pragma once

#include "CDib.h"

#include <cstdint>
#include <vector>

class CRotate {
public:
  static constexpr double kMaxAngle = 60.0;

  CRotate() = default;
  CRotate(const CRotate&) = delete;
  CRotate& operator=(const CRotate&) = delete;

  // Reverses the order of the lines; 0 when the work line cannot be allocated.
  static int VFlip(uint8_t* buffer, int32_t lines, int32_t lineBytes);
  // Swaps blue and red of every 3-byte pixel.
  static int RBFlip(uint8_t* buffer, int32_t lines, int32_t stride, int32_t width);
  // Mirrors every line of `lineBytes` unpadded bytes by the bit count; other
  // bit counts do nothing. The mirrors work on whole bytes: a 1-bit line
  // whose width is not a multiple of 8 (or a 4-bit line of odd width) comes
  // out shifted by its spare tail bits.
  static int HFlip(uint8_t* buffer, uint16_t bitCount, int32_t lines, int32_t stride, int32_t lineBytes);
  static int HFlip1(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes);
  static int HFlip4(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes);
  static int HFlip8(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes);
  static int HFlip16(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes);
  static int HFlip24(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes);
  static int HFlip32(uint8_t* buffer, int32_t lines, int32_t stride, int32_t lineBytes);

  // 0 for an angle outside -60 to 60 degrees (the carry buffer is released,
  // nothing else changes); else makes the destination picture that a
  // rotation by the angle needs, and the carry buffer of f + 2 lines.
  int Reset(CDib* source, CDib* destination, double angle);
  // The stage passes the block through: returns the lines given.
  int32_t Rotate(uint8_t* block, int32_t lines) const;
  // Source lines to read for a block: 0 without a carry buffer.
  int32_t CalcSrcBNLine(int32_t lines) const;
  // Lines a rotation hands on from block to block (f).
  int32_t GetCarryLines() const { return m_carryLines; }

protected:
  int AllocBuffer(int32_t lines);
  void FreeBuffer();

private:
  CDib* m_source = nullptr;
  CDib* m_destination = nullptr;
  double m_cosine = 1.0;
  int32_t m_carryLines = 0;
  std::vector<uint8_t> m_carry;
};
