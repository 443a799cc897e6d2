// The source's movable memory: global memory blocks, as TWAIN hands them
// between source and application.
#pragma once

#include "TwainMemory.h"

class GlobalMemory : public TwainMemory {
 public:
  TW_HANDLE Alloc(size_t bytes) override;
  void* Lock(TW_HANDLE handle) override;
  void Unlock(TW_HANDLE handle) override;
  void Free(TW_HANDLE handle) override;
  size_t Size(TW_HANDLE handle) override;
};
