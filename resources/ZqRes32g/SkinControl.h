// The skin table: for every skinned control id of the scan dialog and its
// settings panel, its place, window outline and state pictures.
#pragma once

#include <cstddef>
#include <cstdint>

// Laid out as the Win32 RECT and POINT, so callers use them directly.
struct SkinRect {
  int32_t left, top, right, bottom;
};

struct SkinPoint {
  int32_t x, y;
};

// A window outline relative to the control's top-left corner; empty for
// rectangular controls.
struct SkinShape {
  const SkinPoint* points = nullptr;
  int16_t count = 0;

  constexpr SkinShape() = default;
  template <size_t N>
  constexpr SkinShape(const SkinPoint (&outline)[N]) : points(outline), count(static_cast<int16_t>(N)) {}
};

struct SkinControl {
  uint32_t Id;
  SkinRect Rect;        // 0,0,0,0 for a control without a place
  SkinShape Shape;
  uint16_t BitmapBase;  // picture of state s: bitmap resource BitmapBase + s; 0 for none
  uint16_t StateCount;
};

// The entry of the id, null for ids outside the table.
const SkinControl* FindSkinControl(uint32_t id);
