// The skin library of the scan user interface for displays of up to 256
// colours. Callers load it at run time and bind these exports by name; the
// function types below are for that binding. All answers are constant while
// the library is loaded: rectangles and outlines by control id, and state
// pictures as the library's own packed DIBs (8 bits per pixel, 256-entry
// colour table), which callers never free or change.
#pragma once

#include <windows.h>

extern "C" {
// The control's place in its dialog; 0,0,0,0 for an id without one.
void __cdecl RES_GetWindowRect(UINT id, RECT* rect);
// The control's window outline (points relative to its top-left corner, for
// a WINDING polygon region) with its point count; null and 0 for a
// rectangular control.
const POINT* __cdecl RES_GetWindowRgn(UINT id, short* count);
// The packed DIB of the control's state picture; null for an id without
// pictures, a state outside 0..count-1, or a missing picture.
const void* __cdecl RES_GetBmpRes(UINT id, int state);
// The number of state pictures; 1 for an id without an entry.
WORD __cdecl RES_GetCtrlStateCount(UINT id);
// The pictures are resource data: nothing to release.
void __cdecl RES_FreeBmpRes(UINT id);
void __cdecl RES_FreeAllBmpRes(void);
}

using RES_GetWindowRectFn = void(__cdecl*)(UINT, RECT*);
using RES_GetWindowRgnFn = const POINT*(__cdecl*)(UINT, short*);
using RES_GetBmpResFn = const void*(__cdecl*)(UINT, int);
using RES_GetCtrlStateCountFn = WORD(__cdecl*)(UINT);
using RES_FreeBmpResFn = void(__cdecl*)(UINT);
using RES_FreeAllBmpResFn = void(__cdecl*)(void);
