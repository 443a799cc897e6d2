/*
 * Registers the shared class before each create. OnPaint passes an off-screen canvas to the
 * derived Draw and always reports the message handled.
 */
#include "UiWindow.h"

#include "DialogPainting.h"

namespace {
constexpr char kClassName[] = "ZqScanUiWindow";
}

HWND UiWindow::CreateUi(const char* text, DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT_PTR id) {
  RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr);
  return Create(kClassName, text, style, exStyle, rect, parent, id);
}

bool UiWindow::OnPaint() {
  PaintBuffered(Handle(), [this](const OffscreenBitmap& canvas, HDC dc) { Draw(canvas, dc); });
  return true;
}
