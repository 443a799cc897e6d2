// The lines of the key page's owner-drawn controls: the action list's check
// box, its click area, the application icon and the text; the key swatch of
// the key selector and the assignment list.
#pragma once

#include <array>

#include "CenterGeometry.h"
#include "DefaultKey.h"

inline constexpr int kCheckBoxSize = 13;
inline constexpr int kCheckLineHeight = 18;

struct CheckLineLayout {
  Box checkBox;
  Box clickArea;  // the check box widened by 2 pixels on each side
  Box icon;       // 16 x 16, 2 pixels into the rest of the line
  int textLeft;   // 20 pixels into the rest of the line
};

CheckLineLayout LayOutCheckLine(const Box& line);
bool InClickArea(const CheckLineLayout& layout, int x, int y);

// One colour per key, in key order.
inline constexpr std::array<Rgb, kKeyCount> kKeyColours{{
    {140, 208, 65}, {220, 171, 0}, {171, 0, 86}, {0, 159, 161}, {255, 122, 25}, {103, 95, 208}}};
inline constexpr int kSwatchWidth = 25;  // the text starts behind it

// The key's colour swatch in the first 25 pixels of a line, inset by 4
// horizontally and 3 vertically.
Box KeySwatch(const Box& line);
