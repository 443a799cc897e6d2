/*
 * Maps the desktop-window port onto the Win32 window manager. A WindowRef is the window handle
 * reinterpreted as an integer, so a null handle from any lookup comes back as kNoWindow. Each
 * method passes its arguments through to one or two window-manager calls. Commands and clicks are
 * posted to the target's queue rather than sent, so they return before the other program handles
 * them. Child enumeration collects the handles into a vector through a callback.
 */
#include "Win32Windows.h"

#include <windows.h>

namespace {

// Handle and Ref are inverse casts, which keep windows.h out of the port header.
HWND Handle(WindowRef window) { return reinterpret_cast<HWND>(window); }
WindowRef Ref(HWND hwnd) { return reinterpret_cast<WindowRef>(hwnd); }

// Enumeration callback where list is the address of the caller's vector. Returning TRUE keeps the
// enumeration going, so every descendant is collected.
BOOL CALLBACK AddChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<WindowRef>*>(list)->push_back(Ref(child));
  return TRUE;
}

}  // namespace

WindowRef Win32Windows::FindByClass(const std::string& windowClass) {
  return Ref(FindWindowA(windowClass.c_str(), nullptr));
}

WindowRef Win32Windows::FindByTitle(const std::string& title) { return Ref(FindWindowA(nullptr, title.c_str())); }

WindowRef Win32Windows::LastActivePopup(WindowRef window) { return Ref(GetLastActivePopup(Handle(window))); }

void Win32Windows::BringToTop(WindowRef window) { BringWindowToTop(Handle(window)); }

void Win32Windows::Activate(WindowRef window) {
  SetForegroundWindow(Handle(window));
  SetFocus(Handle(window));
}

void Win32Windows::PostCommand(WindowRef window, int commandId) {
  // The command id is kept to the low word. A zero high word and a zero lParam make the message
  // look like a menu command rather than one from a control.
  PostMessageA(Handle(window), WM_COMMAND, static_cast<WPARAM>(commandId & 0xFFFF), 0);
}

std::vector<WindowRef> Win32Windows::Descendants(WindowRef window) {
  std::vector<WindowRef> children;
  EnumChildWindows(Handle(window), AddChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

WindowRef Win32Windows::Child(WindowRef dialog, int controlId) { return Ref(GetDlgItem(Handle(dialog), controlId)); }

bool Win32Windows::IsEnabled(WindowRef window) { return IsWindowEnabled(Handle(window)) != FALSE; }

std::string Win32Windows::Text(WindowRef window, int maxLength) {
  // The buffer holds maxLength characters plus the terminator, and the string is then trimmed to
  // the copied count, or to empty when the call fails. For example, with maxLength 99 the buffer
  // is 100 bytes and at most 99 characters come back.
  std::string text(static_cast<size_t>(maxLength) + 1, '\0');
  const int n = GetWindowTextA(Handle(window), &text[0], maxLength + 1);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

void Win32Windows::PostClick(WindowRef window, int x, int y, bool pressFlagsButton) {
  // MAKELPARAM packs x into the low word and y into the high word of a client point. The press
  // carries MK_LBUTTON only when asked, and the release carries no key state.
  const LPARAM point = MAKELPARAM(x, y);
  PostMessageA(Handle(window), WM_LBUTTONDOWN, pressFlagsButton ? MK_LBUTTON : 0, point);
  PostMessageA(Handle(window), WM_LBUTTONUP, 0, point);
}
