#include "MessagePump.h"

namespace {

bool CanPaint(HWND hwnd) { return IsWindow(hwnd) && IsWindowVisible(hwnd) && !IsIconic(hwnd); }

enum class Pumped { Nothing, Dispatched, Quit };

// Not PeekMessage: it reports a pending WM_QUIT whatever the filter.
bool PaintPending(HWND hwnd) { return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE; }

Pumped PumpOne(HWND hwnd, UINT filter) {
  if (filter == WM_PAINT) {
    // Painting straight from the update region leaves the queue alone: a
    // filtered PeekMessage would still take a pending WM_QUIT.
    if (!PaintPending(hwnd)) return Pumped::Nothing;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return Pumped::Dispatched;
  }
  MSG message;
  if (!PeekMessageA(&message, nullptr, filter, filter, PM_REMOVE)) return Pumped::Nothing;
  if (message.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(message.wParam));
    return Pumped::Quit;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return Pumped::Dispatched;
}

}  // namespace

bool PumpPending() {
  Pumped pumped;
  while ((pumped = PumpOne(nullptr, 0)) == Pumped::Dispatched) {
  }
  return pumped != Pumped::Quit;
}

// One message at a time with the clock read after each: on a busy machine a
// timer's handler can outlast its interval, and the queue then never runs
// empty, so a wait that first empties it would never end.
bool PumpFor(int milliseconds, const std::function<bool()>& stop) {
  const DWORD start = GetTickCount();
  const DWORD limit = milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0;
  for (;;) {
    const Pumped pumped = PumpOne(nullptr, 0);
    if (pumped == Pumped::Quit) return false;
    if (stop && stop()) return true;
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= limit) return true;
    if (pumped == Pumped::Nothing) MsgWaitForMultipleObjects(0, nullptr, FALSE, limit - elapsed, QS_ALLINPUT);
  }
}

bool PumpUntil(HWND hwnd, UINT filter, const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (!CanPaint(hwnd) || GetTickCount() - start >= timeoutMs) return false;
    const Pumped pumped = PumpOne(hwnd, filter);
    if (pumped == Pumped::Quit) return done();
    if (pumped == Pumped::Dispatched) continue;
    // Nothing matching was queued: stop when nothing is left to paint either.
    if (!PaintPending(hwnd)) return done();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  return true;
}

void WaitForNextTick() {
  const DWORD start = GetTickCount();
  while (GetTickCount() == start) Sleep(0);
}
