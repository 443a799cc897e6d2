/*
 * Keeps a byte vector and a position. Reads stop at the vector's end, and writes grow the vector
 * as needed, so the position may lie past the end.
 */
#include "MemoryImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

bool MemoryImageFile::Seek(int64_t offset, From from) {
  int64_t base = 0;
  if (from == From::Current) base = m_position;
  if (from == From::End) base = static_cast<int64_t>(m_bytes.size());
  // Refuses a negative result or an overflow; a position past the end is allowed.
  if ((offset < 0 && base < -offset) || (offset > 0 && offset > INT64_MAX - base)) return false;
  m_position = base + offset;
  return true;
}

int64_t MemoryImageFile::Read(void* buffer, size_t n) {
  const int64_t size = static_cast<int64_t>(m_bytes.size());
  // At or past the end there is nothing to read, so 0 is returned.
  if (m_position >= size) return 0;
  const size_t count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size - m_position));
  std::memcpy(buffer, m_bytes.data() + m_position, count);
  m_position += static_cast<int64_t>(count);
  return static_cast<int64_t>(count);
}

bool MemoryImageFile::Write(const void* buffer, size_t n) {
  const uint64_t end = static_cast<uint64_t>(m_position) + n;
  // Keeps the new size within half the address range.
  if (end > SIZE_MAX / 2) return false;
  try {
    // Writing past the end zero-fills the gap; an allocation failure returns false and leaves the
    // position unchanged.
    if (end > m_bytes.size()) m_bytes.resize(static_cast<size_t>(end));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (n > 0) std::memcpy(m_bytes.data() + m_position, buffer, n);
  m_position = static_cast<int64_t>(end);
  return true;
}
