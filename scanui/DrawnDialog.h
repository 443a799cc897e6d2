// A dialog of the interface that draws its whole client area itself, through
// an off-screen bitmap, and never erases its background.
#pragma once

#include <string>

#include "Dialog.h"
#include "OffscreenBitmap.h"

class CUiDib;

class DrawnDialog : public Dialog {
 public:
  DrawnDialog(UINT templateId, const std::string& text, HWND parent);

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  bool OnPaint() override;
  virtual void Draw(const OffscreenBitmap& canvas, HDC paintDc) = 0;
  // The picture stretched over the canvas with its palette; nothing for null.
  static void DrawBackground(const CUiDib* picture, const OffscreenBitmap& canvas, HDC paintDc);

  std::string text_;
  HWND parent_;
};
