/*
 * Lists the client rectangles of a zoom animation: opening grows from the centre by a fixed step
 * per frame, and closing shrinks from the full client area.
 */
#include "ZoomSteps.h"

#include <cstdint>

std::vector<UiRect> ZoomSteps(int clientWidth, int clientHeight, int steps, bool closing) {
  std::vector<UiRect> rects;
  if (steps <= 0) return rects;
  // The step is cut to 16 bits before use.
  const int dx = static_cast<int16_t>(clientWidth / steps / 2);
  const int dy = static_cast<int16_t>(clientHeight / steps / 2);
  const UiRect client{0, 0, clientWidth, clientHeight};
  UiRect rect = closing ? client : UiRect{clientWidth / 2, clientHeight / 2, clientWidth / 2, clientHeight / 2};
  const int grow = closing ? -1 : 1;
  for (int step = 1; step <= steps; ++step) {
    rect = UiRect{rect.left - grow * dx, rect.top - grow * dy, rect.right + grow * dx, rect.bottom + grow * dy};
    // Integer division leaves a remainder, so the last opening frame is replaced by the full
    // client. For width 100 and 3 steps, dx is 16 and the frames are 34..66, 18..82, then 0..100
    // instead of 2..98.
    rects.push_back(!closing && step == steps ? client : rect);
  }
  return rects;
}
