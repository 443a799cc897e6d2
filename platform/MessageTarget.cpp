/*
 * Ties an HWND to a C++ object. Attach stores the object in the window's GWLP_USERDATA so that
 * FromHandle can find it from a window procedure, and Dispatch unpacks each message's parameters
 * into a virtual handler. Detach clears the link after the last message and hands a self-deleting
 * object to RunningHandlers.
 */
#include "MessageTarget.h"

#include "RunningHandlers.h"

#include <windowsx.h>

namespace {

// GET_X_LPARAM sign-extends, so a point left of or above the client area, as a captured mouse
// reports it, comes out negative.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

void MessageTarget::Invalidate(bool erase) const { InvalidateRect(hwnd_, nullptr, erase); }

void MessageTarget::Update() const { UpdateWindow(hwnd_); }

RECT MessageTarget::ClientRect() const {
  RECT rect{};
  GetClientRect(hwnd_, &rect);
  return rect;
}

UINT_PTR MessageTarget::StartTimer(UINT_PTR id, UINT milliseconds) const {
  return SetTimer(hwnd_, id, milliseconds, nullptr);
}

void MessageTarget::StopTimer(UINT_PTR id) const { KillTimer(hwnd_, id); }

void MessageTarget::CaptureMouse() const { SetCapture(hwnd_); }

// A handler of this window or another may still be running and use it.
void MessageTarget::OnFinalDestroy() {
  // The delete runs at once when no handler is running; otherwise it waits in the RunningHandlers
  // queue.
  if (selfDeleting_) RunningHandlers::AfterHandlers([this] { delete this; });
}

void MessageTarget::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MessageTarget* MessageTarget::FromHandle(HWND hwnd) {
  return reinterpret_cast<MessageTarget*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void MessageTarget::Detach() {
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  // This is the last step, because it may delete this object.
  OnFinalDestroy();
}

bool MessageTarget::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_PAINT: return OnPaint();
    case WM_ERASEBKGND:
      if (!OnEraseBackground(reinterpret_cast<HDC>(wParam))) return false;
      result = 1;
      return true;
    case WM_TIMER: OnTimer(static_cast<UINT_PTR>(wParam)); return true;
    case WM_MOUSEMOVE: return OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
    case WM_LBUTTONDOWN: return OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
    case WM_LBUTTONUP: return OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    // Returning false lets the default processing of WM_DESTROY still run after OnDestroy.
    case WM_DESTROY: OnDestroy(); return false;
    default: return OnMessage(message, wParam, lParam, result);
  }
}
