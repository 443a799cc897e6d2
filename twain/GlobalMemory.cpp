/*
 * Wraps the Windows global heap for TWAIN handles: blocks are movable and zero-filled. Lock,
 * Unlock, Free and Size do nothing for a null handle, and Size then gives 0.
 */
#include "GlobalMemory.h"

#include <windows.h>

TW_HANDLE GlobalMemory::Alloc(size_t bytes) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes); }

void* GlobalMemory::Lock(TW_HANDLE handle) { return handle ? GlobalLock(handle) : nullptr; }

void GlobalMemory::Unlock(TW_HANDLE handle) {
  if (handle) GlobalUnlock(handle);
}

void GlobalMemory::Free(TW_HANDLE handle) {
  if (handle) GlobalFree(handle);
}

size_t GlobalMemory::Size(TW_HANDLE handle) { return handle ? GlobalSize(handle) : 0; }
