/*
 * Draws a drag frame by inverting four strips, so inverting the same rectangle again restores the
 * pixels. Hide relies on shown_ holding what is on screen.
 */
#include "DragRect.h"

void DragRect::Move(HDC dc, const RECT& rect) {
  Hide(dc);
  Invert(dc, rect);
  shown_ = rect;
  visible_ = true;
}

void DragRect::Hide(HDC dc) {
  if (!visible_) return;
  Invert(dc, shown_);
  visible_ = false;
}

void DragRect::Invert(HDC dc, const RECT& rect) const {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top, t = thickness_;
  PatBlt(dc, rect.left, rect.top, width, t, DSTINVERT);
  PatBlt(dc, rect.left, rect.bottom - t, width, t, DSTINVERT);
  // The side strips skip the top and bottom t rows, so no corner is inverted twice and cancelled.
  PatBlt(dc, rect.left, rect.top + t, t, height - 2 * t, DSTINVERT);
  PatBlt(dc, rect.right - t, rect.top + t, t, height - 2 * t, DSTINVERT);
}
