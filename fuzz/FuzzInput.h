// What the libFuzzer targets share: a check that stops the run where a
// property fails, and the laying of an input over a valid file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// data[0] picks one of the valid files, data[1] the offset; the rest
// overwrites the file from there, so that damaged but nearly valid headers
// are reached at once. Needs 2 bytes at least.
inline std::vector<uint8_t> Overlaid(const std::vector<std::vector<uint8_t>>& valid, const uint8_t* data,
                                     size_t size) {
  std::vector<uint8_t> bytes = valid[data[0] % valid.size()];
  const size_t offset = data[1] % 64;
  if (bytes.size() < offset + size - 2) bytes.resize(offset + size - 2);
  std::memcpy(bytes.data() + offset, data + 2, size - 2);
  return bytes;
}
