/*
 * Computes the pixel boxes inside one owner-drawn line: a 13-pixel check box centred vertically 2
 * pixels in, then a 16 x 16 icon, then the text.
 */
#include "KeyPageLines.h"

CheckLineLayout LayOutCheckLine(const Box& line) {
  CheckLineLayout l;
  // For an 18-pixel line at top 0 the check box starts at (18 - 13) / 2 = 2.
  const int checkTop = line.top + (line.Height() - kCheckBoxSize) / 2;
  l.checkBox = Box{line.left + 2, checkTop, line.left + 2 + kCheckBoxSize, checkTop + kCheckBoxSize};
  l.clickArea = Box{l.checkBox.left - 2, l.checkBox.top - 2, l.checkBox.right + 2, l.checkBox.bottom + 2};
  const int rest = l.checkBox.right + 2;
  const int iconTop = line.top + (line.Height() - 16) / 2;
  l.icon = Box{rest + 2, iconTop, rest + 18, iconTop + 16};
  l.textLeft = rest + 20;
  return l;
}

bool InClickArea(const CheckLineLayout& layout, int x, int y) {
  const Box& a = layout.clickArea;
  // Right and bottom edges are exclusive.
  return x >= a.left && x < a.right && y >= a.top && y < a.bottom;
}

Box KeySwatch(const Box& line) {
  return Box{line.left + 4, line.top + 3, line.left + kSwatchWidth - 4, line.bottom - 3};
}
