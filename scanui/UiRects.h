// Rectangles between the layout code and the windows: UiRect and the Win32
// RECT, a dialog item's place and the skin library's place of a control.
#pragma once

#include <windows.h>

#include "UiEnvironment.h"
#include "UiGeometry.h"

inline RECT ToRect(const UiRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline UiRect FromRect(const RECT& r) { return UiRect{r.left, r.top, r.right, r.bottom}; }

// The dialog item in the dialog's client coordinates; empty when there is none.
inline RECT FrameRect(HWND dialog, UINT id) {
  RECT frame{};
  if (const HWND item = GetDlgItem(dialog, static_cast<int>(id))) {
    GetWindowRect(item, &frame);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
  }
  return frame;
}

// The skin library's rectangle of the control; empty without a skin library.
inline RECT SkinRect(UINT id) {
  RECT place{};
  if (const SkinFunctions& skin = ScanUiEnvironment().skin; skin.GetWindowRect) skin.GetWindowRect(id, &place);
  return place;
}
