// The RES_ exports: lookups by control id in the skin table.
#include "SkinControl.h"
#include "ZqRes32g.h"

#include "ResourcePicture.h"
#include "ThisModule.h"

// The exports copy a SkinRect into a RECT field by field and hand out the SkinPoint outline cast
// to POINT; the cast only holds while both pairs have the Win32 sizes, and this assertion stops
// the build otherwise.
static_assert(sizeof(SkinRect) == sizeof(RECT) && sizeof(SkinPoint) == sizeof(POINT));

extern "C" void __cdecl RES_GetWindowRect(UINT id, RECT* rect) {
  if (!rect) return;
  const SkinControl* control = FindSkinControl(id);
  const SkinRect place = control ? control->Rect : SkinRect{0, 0, 0, 0};
  *rect = RECT{place.left, place.top, place.right, place.bottom};
}

extern "C" const POINT* __cdecl RES_GetWindowRgn(UINT id, short* count) {
  const SkinControl* control = FindSkinControl(id);
  // An unknown id gets an empty SkinShape, so it answers with a null pointer and a count of 0; a
  // null count pointer still returns the outline.
  const SkinShape shape = control ? control->Shape : SkinShape{};
  if (count) *count = shape.count;
  return reinterpret_cast<const POINT*>(shape.points);
}

extern "C" const void* __cdecl RES_GetBmpRes(UINT id, int state) {
  const SkinControl* control = FindSkinControl(id);
  // The entry needs a BitmapBase and a state in 0..StateCount-1; with base 132 and 4 states, state
  // 2 locks bitmap 134, while states 4 and -1 give null.
  if (!control || control->BitmapBase == 0 || state < 0 || state >= control->StateCount) return nullptr;
  return LockBitmapResource(ThisModule(), static_cast<uint16_t>(control->BitmapBase + state));
}

extern "C" WORD __cdecl RES_GetCtrlStateCount(UINT id) {
  const SkinControl* control = FindSkinControl(id);
  // An id without an entry reports 1 state, not 0.
  return control ? control->StateCount : 1;
}

// The pictures are locked resource data that live as long as the module, so there is nothing to
// release here.
extern "C" void __cdecl RES_FreeBmpRes(UINT) {}

extern "C" void __cdecl RES_FreeAllBmpRes(void) {}
