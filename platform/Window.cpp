/*
 * Registers window classes under this module's instance, all sharing one procedure, and records
 * them so that a library can unregister them when it is freed. The procedure binds the object at
 * WM_NCCREATE, routes each message through Dispatch inside a RunningHandlers scope, and unbinds
 * the object after WM_NCDESTROY.
 */
#include "Window.h"

#include "RunningHandlers.h"
#include "ThisModule.h"

#include <string>
#include <vector>

namespace {

// The classes this module registered.
std::vector<std::string>& RegisteredClasses() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

bool Window::RegisterWindowClass(const char* className, UINT style, HBRUSH background) {
  WNDCLASSA existing{};
  const HINSTANCE instance = ThisModule();
  // A class this module already registered counts as success and is not listed a second time.
  if (GetClassInfoA(instance, className, &existing)) return true;
  WNDCLASSA windowClass{};
  windowClass.style = style;
  windowClass.lpfnWndProc = &Window::Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  if (!::RegisterClassA(&windowClass)) return false;
  RegisteredClasses().push_back(className);
  return true;
}

bool Window::UnregisterWindowClasses() {
  std::vector<std::string>& names = RegisteredClasses();
  std::vector<std::string> kept;
  for (const std::string& name : names)
    if (!UnregisterClassA(name.c_str(), ThisModule())) kept.push_back(name);
  // Names that failed to unregister stay listed for a later call; the result is true only when the
  // list ends empty.
  names.swap(kept);
  return names.empty();
}

HWND Window::Create(const char* className, const char* text, DWORD style, DWORD exStyle, const RECT& rect,
                    HWND parent, UINT_PTR id) {
  // For a child window the menu argument carries the control id; top-level windows get no menu.
  const HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(id) : nullptr;
  return CreateWindowExA(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, menu, ThisModule(),
                         static_cast<MessageTarget*>(this));
}

void Window::Destroy() const {
  if (Handle()) DestroyWindow(Handle());
}

// Objects deleted once no handler runs are deleted after the message was
// handled, the window's object no longer used.
LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const RunningHandlers::Scope running;
  return Route(hwnd, message, wParam, lParam);
}

LRESULT Window::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // WM_NCCREATE is the first message that carries the creation parameter; messages before it
    // find no object below and go to DefWindowProcA.
    static_cast<MessageTarget*>(create->lpCreateParams)->Attach(hwnd);
  }
  MessageTarget* window = FromHandle(hwnd);
  if (!window) return DefWindowProcA(hwnd, message, wParam, lParam);
  // Returning -1 makes window creation fail.
  if (message == WM_CREATE) return window->OnCreate() ? 0 : -1;
  if (message == WM_NCDESTROY) {
    const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
    // Default processing runs first, then Detach, which may delete the object, so nothing touches
    // the object afterwards.
    window->Detach();
    return result;
  }
  LRESULT result = 0;
  if (window->Dispatch(message, wParam, lParam, result)) return result;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
