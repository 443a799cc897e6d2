// Plain rectangles and points of the scan user interface's layout code, laid
// out as the Win32 RECT and POINT.
#pragma once

#include <cstdint>

struct UiRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const UiRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

struct UiPoint {
  int32_t x = 0, y = 0;
  bool operator==(const UiPoint& other) const { return x == other.x && y == other.y; }
};
