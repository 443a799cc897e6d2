// NBOOEM_GetBmpRes, NBOOEM_FreeAllBmpRes and NBOOEM_GetIconRes.
#include "OemPictures.h"

#include "NimboOem.h"
#include "ResourcePicture.h"
#include "ThisModule.h"

namespace {

// The banners of the skinned layout: polling on, polling off, settings.
constexpr int kBannerIds[][2] = {{700, 145}, {701, 146}, {702, 144}};

bool IsServedPicture(int id) { return (id >= 136 && id <= 139) || (id >= 142 && id <= 164); }

}  // namespace

const void* LoadOemPicture(unsigned id) { return LockBitmapResource(ThisModule(), id); }

HICON LoadOemIcon(int id) {
  if (id <= 0 || id > 0xFFFF) return nullptr;  // anything else would be read as a name pointer
  return LoadIconA(ThisModule(), MAKEINTRESOURCEA(id));
}

extern "C" const void* __cdecl NBOOEM_GetBmpRes(int id) {
  for (const auto& banner : kBannerIds)
    if (id == banner[0]) id = banner[1];
  return IsServedPicture(id) ? LoadOemPicture(static_cast<unsigned>(id)) : nullptr;
}

// The pictures are resource data that lives as long as the library: there is
// nothing to release.
extern "C" void __cdecl NBOOEM_FreeAllBmpRes(void) {}

extern "C" HICON __cdecl NBOOEM_GetIconRes(int id) { return LoadOemIcon(id); }
