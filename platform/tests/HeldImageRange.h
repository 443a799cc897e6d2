// The address range of a library's image, kept taken once the library is
// freed, so that the loader has to put its next load somewhere else.
#pragma once

#include <windows.h>

class HeldImageRange {
 public:
  // Notes the range of a loaded library.
  explicit HeldImageRange(HMODULE module) : base_(module) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(module) + dos->e_lfanew);
    size_ = nt->OptionalHeader.SizeOfImage;
  }
  ~HeldImageRange() {
    if (held_) VirtualFree(held_, 0, MEM_RELEASE);
  }
  HeldImageRange(const HeldImageRange&) = delete;
  HeldImageRange& operator=(const HeldImageRange&) = delete;

  // Once the library is freed: reserves its range; false when that failed.
  bool Hold() {
    held_ = VirtualAlloc(base_, size_, MEM_RESERVE, PAGE_NOACCESS);
    return held_ == base_;
  }

 private:
  void* base_;
  SIZE_T size_;
  void* held_ = nullptr;
};
