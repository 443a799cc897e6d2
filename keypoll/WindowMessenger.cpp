#include "WindowMessenger.h"

void WindowMessenger::Register(const char* downName, const char* upName, const char* statusName) {
  const char* const names[] = {downName, upName, statusName};
  for (size_t i = 0; i < numbers_.size(); ++i)
    if (!numbers_[i] && names[i]) numbers_[i] = RegisterWindowMessageA(names[i]);
}

void WindowMessenger::Post(PollMessage message, int wParam, int lParam) {
  const UINT number = Number(message);
  if (!number) return;
  PostMessageA(target_ ? target_ : HWND_BROADCAST, number, WPARAM(wParam), LPARAM(lParam));
}

// The clock is read after every message: messages that keep coming (timers
// outlasting their intervals on a busy machine) must not stretch the wait.
void WindowMessenger::PumpWait(int seconds) {
  const ULONGLONG end = GetTickCount64() + ULONGLONG(seconds) * 1000;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
      continue;
    }
    if (msg.message == WM_QUIT) {  // the caller's loop still has to see it
      PostQuitMessage(int(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
