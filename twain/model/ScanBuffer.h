// The band buffer of a transfer: its size from the image and the INI limits,
// and the check that an image with its headers fits in 32 bits.
#pragma once

#include "DibPalette.h"
#include "TwainMemory.h"

#include <cstdint>

struct BufferLimits {
  int frac = 8;     // TW_BUF_FRAC: the band is this fraction of the image
  int maxMb = 2;    // TW_BUF_MAX_MB
  int minKb = 64;   // TW_BUF_MIN_KB
};

// INI values at or below 0 (negative for the lower bound) take the defaults.
BufferLimits ClampedLimits(int frac, int maxMb, int minKb);

// Band bytes before allocation: the image fraction between the bounds, and at
// least one line.
int64_t BandBytes(int32_t lineBytes, int32_t height, const BufferLimits& limits);

// Allocates the band (with 64 KB to spare), halving while no block can be had
// and at least five lines remain. Returns the band bytes, 0 with no block.
uint32_t AllocScanBuffer(TwainMemory& memory, int32_t lineBytes, int32_t height, const BufferLimits& limits,
                         TW_HANDLE& block);

// The pixels with header and palette stay below 4 GB.
bool ImageFits(int32_t lineBytes, int32_t height, int bitCount);
