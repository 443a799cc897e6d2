// The control center's OEM library: what an edition changes in the control
// center (title, layout attributes, each scanner key's default assignment and
// pictures, banners, the extra OCR application). Texts are returned as copies
// in one 4096-byte ring per text export, valid until later calls of the same
// export have used up the rest of its ring; pictures are the library's own
// packed DIBs, never freed by the caller.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct UiAttributes {
  int32_t PlainLayout;  // non-zero: plain layout; 0: skinned layout with banners
  int32_t Attribute2;   // the further attributes are not read
  int32_t Attribute3;
  int32_t Attribute4;
  char Title[30];       // the main window title, zero-terminated
  int32_t KeyGrey;      // grey level of the key buttons
};
#pragma pack(pop)
static_assert(sizeof(UiAttributes) == 50);
static_assert(offsetof(UiAttributes, Title) == 16 && offsetof(UiAttributes, KeyGrey) == 46);

extern "C" {
// The edition id: the single decimal digit of the edition text (3 is the
// five-key edition).
WORD __cdecl NBOOEM_GetOEMID(void);
const char* __cdecl NBOOEM_GetMainTitle(void);
// Fills the caller's record; nothing for a null pointer.
void __cdecl NBOOEM_GetUIAttrib(UiAttributes* attributes);
// The attribute's text for key 0-5; null for the picture attributes 5 and 6
// and the icon 9; an empty text for 7 and 8, an unknown key or attribute.
const char* __cdecl NBOOEM_GetDefKeyString(int key, int attribute);
// Attributes 5-8: the key's packed DIB; 9: its icon handle; otherwise null.
void* __cdecl NBOOEM_GetDefKeyImg(int key, int attribute);
// 700, 701, 702: the banners; 136-139 and 142-164: the picture of that id;
// null for other ids.
const void* __cdecl NBOOEM_GetBmpRes(int id);
// Forgets the loaded pictures; those handed out stay valid.
void __cdecl NBOOEM_FreeAllBmpRes(void);
HICON __cdecl NBOOEM_GetIconRes(int id);
// Slot 0 or 1, field 0 key, 1 window class, 2 display name, 3 command
// script; null for another slot, an empty text for another field.
const char* __cdecl NBOOEM_GetExtraOCR(int slot, int field);
}

using NBOOEM_GetOEMIDFn = WORD(__cdecl*)(void);
using NBOOEM_GetMainTitleFn = const char*(__cdecl*)(void);
using NBOOEM_GetUIAttribFn = void(__cdecl*)(UiAttributes*);
using NBOOEM_GetDefKeyStringFn = const char*(__cdecl*)(int, int);
using NBOOEM_GetDefKeyImgFn = void*(__cdecl*)(int, int);
using NBOOEM_GetBmpResFn = const void*(__cdecl*)(int);
using NBOOEM_FreeAllBmpResFn = void(__cdecl*)(void);
using NBOOEM_GetIconResFn = HICON(__cdecl*)(int);
using NBOOEM_GetExtraOCRFn = const char*(__cdecl*)(int, int);
