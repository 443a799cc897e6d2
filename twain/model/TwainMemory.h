// Movable memory blocks that change hands with the application: capability
// containers, native images, memory-transfer buffers and the band buffer.
#pragma once

#include "TwainRecords.h"

#include <cstddef>

class TwainMemory {
 public:
  virtual ~TwainMemory() = default;
  // A zero-initialised block, or null when none can be had.
  virtual TW_HANDLE Alloc(size_t bytes) = 0;
  virtual void* Lock(TW_HANDLE handle) = 0;
  virtual void Unlock(TW_HANDLE handle) = 0;
  virtual void Free(TW_HANDLE handle) = 0;
  // The block's size, 0 for no block.
  virtual size_t Size(TW_HANDLE handle) = 0;
};
