/*
 * Draws into an off-screen bitmap the size of the client area and copies it in one step; when the
 * bitmap cannot be made, nothing is drawn, but BeginPaint and EndPaint still run.
 */
#include "DialogPainting.h"

void PaintBuffered(HWND hwnd, const std::function<void(const OffscreenBitmap&, HDC)>& draw) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(hwnd, &paint);
  RECT client{};
  GetClientRect(hwnd, &client);
  const OffscreenBitmap canvas(dc, client.right, client.bottom);
  if (canvas.Ok()) {
    draw(canvas, dc);
    canvas.CopyTo(dc);
  }
  EndPaint(hwnd, &paint);
}
