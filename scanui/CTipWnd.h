// The tooltip of a skin button: white text on black, unfolding downwards
// below and right of the cursor.
#pragma once

#include <string>

#include "UiWindow.h"

class CTipWnd : public UiWindow {
 public:
  explicit CTipWnd(const std::string& text);

  void SetText(const std::string& text) { text_ = text; }
  void ShowAtCursor();

 protected:
  bool OnEraseBackground(HDC dc) override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;

 private:
  std::string text_;
  POINT lastCursor_{-1, -1};
  bool painting_ = false;
};
