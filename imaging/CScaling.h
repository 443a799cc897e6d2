// CScaling: converts a picture from its own resolution to a requested one,
// separately along each axis: it drops pixels and lines where the target is
// lower and inserts linearly interpolated ones where it is higher. Blocks
// arrive one after the other; the vertical position carries over.
#pragma once

#include "CDib.h"
#include "CScalingTable.h"

#include <cstdint>
#include <vector>

class CScaling {
public:
  // Modes of Reset: the resolution given on both axes, never below the
  // source's (enlarge only), never above it (reduce only); any other mode
  // value is itself the target resolution.
  enum : uint16_t { kModeExact = 0, kModeEnlarge = 1, kModeReduce = 0xFFFF };

  CScaling() = default;
  CScaling(const CScaling&) = delete;
  CScaling& operator=(const CScaling&) = delete;

  // Builds both tables and the destination picture (no buffer). 0 for a
  // resolution of 0 or a failed allocation. A source bit count the library
  // does not know makes no destination and still returns 1.
  int Reset(CDib* source, CDib* destination, uint16_t resolution, uint16_t mode);
  // Scales one block in place (or into `output`: the vertical stage writes
  // there and the horizontal stage then works on it). The buffer must hold
  // the destination lines the block produces. Returns those lines.
  int32_t Convert(uint8_t* output, uint8_t* block, int32_t lines, int padded);

  int32_t CalcSrcBNLine(int32_t destinationLines) const;
  int32_t CalcMaxDesBNLine(int32_t sourceLines) const;
  int32_t CalcMaxSrcBNLine(int32_t destinationLines) const;
  int32_t GetDesNPoint(uint16_t n) const;
  int IsReduce(int* horizontal, int* vertical) const;
  int IsInterpolate(int* horizontal, int* vertical) const;

protected:
  int AllocBuffer(int32_t bytes);
  void FreeBuffer();

  void HReduce(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  void HInterpolate(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  int32_t VReduce(uint8_t* output, uint8_t* block, int32_t lines);
  int32_t VInterpolate(uint8_t* output, uint8_t* block, int32_t lines);

  void HReduce1(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  void HReduce8(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  void HReduce24(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  void HInterpolate1(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  void HInterpolateGray8(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  void HInterpolate24(uint8_t* output, uint8_t* block, int32_t lines, int padded);

private:
  struct Strides {
    int32_t source, destination;
  };
  Strides HorizontalStrides(int padded) const;
  template <int PixelBytes>
  void HReduceBytes(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  template <int PixelBytes>
  void HInterpolateBytes(uint8_t* output, uint8_t* block, int32_t lines, int padded);
  void FillBetween(const uint8_t* left, const uint8_t* right, int32_t gap, int32_t bytes, int32_t stride,
                   uint8_t* firstBetween);

  std::vector<uint8_t> m_line;   // the previous block's last source line
  std::vector<uint8_t> m_work;   // a copy of the source line being scaled across
  CDib* m_source = nullptr;
  CDib* m_destination = nullptr;
  CScalingTable m_hTable;
  CScalingTable m_vTable;
  int m_hReduce = 0, m_hInterpolate = 0, m_vReduce = 0, m_vInterpolate = 0;
  int32_t m_tablePos = 0;
  int32_t m_linePos = 0;
  uint16_t m_bits = 0;
  int32_t m_srcWidth = 0, m_srcHeight = 0, m_dstWidth = 0, m_dstHeight = 0;
};
