/*
 * Sizes and allocates the band buffer from the image and the INI limits, and checks that a whole
 * image fits in 32 bits.
 */
#include "ScanBuffer.h"

#include "BmpRecords.h"

#include <algorithm>

BufferLimits ClampedLimits(int frac, int maxMb, int minKb) {
  BufferLimits limits;
  if (frac > 0) limits.frac = frac;
  if (maxMb > 0) limits.maxMb = maxMb;
  if (minKb >= 0) limits.minKb = minKb;
  return limits;
}

int64_t BandBytes(int32_t lineBytes, int32_t height, const BufferLimits& limits) {
  // Example with defaults: 3000-byte lines, 4000 high give 12000000 / 8 = 1500000, between 64 KB
  // and 2 MB, so kept.
  int64_t bytes = int64_t{lineBytes} * height / limits.frac;
  const int64_t upper = int64_t{limits.maxMb} * 1048576;
  const int64_t lower = int64_t{limits.minKb} * 1024;
  if (bytes > upper)
    bytes = upper;
  else if (bytes < lower)
    bytes = lower;
  // A single line longer than the upper bound still wins.
  return std::max<int64_t>(bytes, lineBytes);
}

uint32_t AllocScanBuffer(TwainMemory& memory, int32_t lineBytes, int32_t height, const BufferLimits& limits,
                         TW_HANDLE& block) {
  block = nullptr;
  if (lineBytes <= 0 || height <= 0) return 0;
  int64_t bytes = BandBytes(lineBytes, height, limits);
  // A band larger than 4 GB cannot be addressed by the transfer's counts.
  bytes = std::min<int64_t>(bytes, 0xFFFFFFFFll - 65536);
  do {
    block = memory.Alloc(static_cast<size_t>(bytes) + 65536);
    if (block) return static_cast<uint32_t>(bytes);
    bytes /= 2;
  } while (bytes >= 5 * int64_t{lineBytes});
  return 0;
}

bool ImageFits(int32_t lineBytes, int32_t height, int bitCount) {
  if (lineBytes <= 0 || height <= 0) return false;
  const int64_t total = int64_t{lineBytes} * height + kBmpInfoHeaderSize + PaletteBytes(bitCount);
  return total <= 0xFFFFFFFFll;
}
