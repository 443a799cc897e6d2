/*
 * Finds, loads and locks a module's bitmap resource, giving null when either the find or the load
 * fails.
 */
#include "ResourcePicture.h"

const void* LockBitmapResource(HMODULE module, unsigned id) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  return loaded ? LockResource(loaded) : nullptr;
}
