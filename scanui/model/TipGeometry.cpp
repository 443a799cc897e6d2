/*
 * Places the tooltip 25 pixels below and to the right of the cursor and lists its unfolding
 * heights.
 */
#include "TipGeometry.h"

UiRect TipRect(UiPoint cursor, int textWidth, int textHeight) {
  const int x = cursor.x + 25, y = cursor.y + 25;
  return UiRect{x, y, x + textWidth + 8 + 2, y + textHeight + 8};
}

std::vector<int> TipUnfoldHeights(int fullHeight) {
  std::vector<int> heights;
  // A height of 7 gives 0, 3, 6, 7; a height of 0 gives just 0.
  for (int height = 0; height < fullHeight; height += 3) heights.push_back(height);
  heights.push_back(fullHeight);
  return heights;
}
