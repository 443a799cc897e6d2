// CVScaling: a buffer of 32-bit entries sized by a count, with no further
// behaviour.
#pragma once

#include <cstdint>
#include <vector>

class CVScaling {
public:
  // Allocates count zeroed 32-bit entries; 1, or 0 for a negative count or a
  // failed allocation.
  int AllocBuf(int32_t count);
  int32_t* GetBuf() { return m_buffer.empty() ? nullptr : m_buffer.data(); }
  int32_t GetCount() const { return m_values[2]; }

private:
  std::vector<int32_t> m_buffer;
  int32_t m_values[4] = {};  // the third is the count
};
