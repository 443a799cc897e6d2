#include "Win32Clock.h"

#include <windows.h>

#include "MessagePump.h"

uint32_t Win32Clock::NowMs() { return GetTickCount(); }

bool Win32Clock::Wait(int milliseconds) {
  const DWORD start = GetTickCount();
  const DWORD limit = milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0;
  for (;;) {
    if (!PumpPending()) return false;
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= limit) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, limit - elapsed, QS_ALLINPUT);
  }
}
