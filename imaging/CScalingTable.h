// CScalingTable: the index table of one axis of a resolution change, n + 1
// entries for n source points. Reduction: entry i is the source index that
// destination point i takes. Interpolation: entry i is the destination index
// at which source point i lands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CScalingTable {
public:
  // Rebuilds the table; the number of destination points, 0 for a
  // resolution of 0, a negative count or a failed allocation.
  int32_t Reset(uint16_t source, uint16_t target, int32_t points);
  int32_t& operator[](int32_t index) { return m_entries[static_cast<size_t>(index)]; }
  int32_t operator[](int32_t index) const { return m_entries[static_cast<size_t>(index)]; }
  int32_t Size() const { return static_cast<int32_t>(m_entries.size()); }
  const int32_t* Data() const { return m_entries.data(); }

  // Fills the scanner's keep-mask of `length` bytes for a line of `pixels`
  // sensor pixels from `start` (mirrored from the end with `mirror`);
  // returns the pixels kept. Pixels past the mask's length are not kept.
  static int32_t GetScalingBit(uint8_t* mask, uint16_t source, uint16_t target, uint16_t length, uint16_t start,
                               uint16_t pixels, int mirror);

protected:
  int32_t ResetReduce(uint16_t source, uint16_t target, int32_t points);
  int32_t ResetInterpolate(uint16_t source, uint16_t target, int32_t points);
  int AllocBuffer(int32_t points);

private:
  std::vector<int32_t> m_entries;
};
