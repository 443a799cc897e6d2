// The common ground of the interface's small windows: heap objects that
// delete themselves when their window is destroyed, never erase their
// background and paint through an off-screen bitmap copied in one step.
#pragma once

#include "OffscreenBitmap.h"
#include "Window.h"

class UiWindow : public Window {
 public:
  UiWindow() { SetSelfDeleting(true); }

  // A window of the interface's class.
  HWND CreateUi(const char* text, DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT_PTR id);

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  bool OnPaint() override;
  // Draws the whole client area into the off-screen bitmap.
  virtual void Draw(const OffscreenBitmap& canvas, HDC paintDc) = 0;
};
