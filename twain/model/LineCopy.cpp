#include "LineCopy.h"

#include <cstring>
#include <utility>

void CopyLinesReversed(uint8_t* destination, const uint8_t* source, int n, int32_t lineBytes, int bitCount) {
  for (int i = 0; i < n; ++i) {
    uint8_t* line = destination + int64_t{n - 1 - i} * lineBytes;
    std::memcpy(line, source + int64_t{i} * lineBytes, lineBytes);
    if (bitCount != 24) continue;
    for (int32_t x = 0; x + 2 < lineBytes; x += 3) std::swap(line[x], line[x + 2]);
  }
}
