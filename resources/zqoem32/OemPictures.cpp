// OEM_GetBmpRes, OEM_FreeBmpRes and OEM_GetIconRes.
#include "zqoem32.h"

#include "ResourcePicture.h"
#include "ThisModule.h"

#include <iterator>

namespace {

constexpr int kFirstPictureId = 2000;
// Bitmap resource of OEM pictures 2000 to 2017. This edition holds 129 (the
// splash) and 137-139 (the About button); the others belong to other editions.
constexpr unsigned kPictureResources[] = {129, 137, 139, 138, 136, 142, 141, 135, 140,
                                          145, 148, 144, 143, 146, 147, 149, 151, 150};
constexpr int kProgramIconId = 3000;
constexpr int kProgramIconResource = 130;

}  // namespace

extern "C" const void* __cdecl OEM_GetBmpRes(int id) {
  const int index = id - kFirstPictureId;
  if (index < 0 || index >= static_cast<int>(std::size(kPictureResources))) return nullptr;
  return LockBitmapResource(ThisModule(), kPictureResources[index]);
}

// The pictures are resource data: nothing to release.
extern "C" void __cdecl OEM_FreeBmpRes(int) {}

extern "C" HICON __cdecl OEM_GetIconRes(int id) {
  if (id == kProgramIconId) id = kProgramIconResource;
  if (id <= 0 || id > 0xFFFF) return nullptr;  // anything else would be read as a name pointer
  return LoadIconA(ThisModule(), MAKEINTRESOURCEA(id));
}
