// The rubber-band frame of a drag: drawn by inverting, so drawing the same
// frame again removes it.
#pragma once

#include <windows.h>

class DragRect {
 public:
  explicit DragRect(int thickness = 1) : thickness_(thickness) {}

  // Moves the frame in the context to the rectangle (erasing the old one).
  void Move(HDC dc, const RECT& rect);
  // Removes the frame.
  void Hide(HDC dc);
  bool Visible() const { return visible_; }

 private:
  void Invert(HDC dc, const RECT& rect) const;

  int thickness_;
  bool visible_ = false;
  RECT shown_{};
};
