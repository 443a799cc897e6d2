/*
 * Finds, loads and locks the bitmap resource and wraps it in a CUiDib. Any failed step, Prepare
 * included, gives null.
 */
#include "UiPictures.h"

std::unique_ptr<CUiDib> LoadPicture(HINSTANCE module, UINT id) {
  const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return nullptr;
  auto picture = std::make_unique<CUiDib>(data);
  if (!picture->Prepare()) return nullptr;
  return picture;
}
