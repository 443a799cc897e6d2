// A library that makes a window of the layer's own kind, for the test of
// window classes that must go with the library that registered them.
#include "Window.h"

namespace {

constexpr char kClass[] = "ZqPlatformLibraryWindow";
constexpr UINT kAsk = WM_APP + 1;
constexpr LRESULT kAnswer = 42;

class AnsweringWindow : public Window {
 protected:
  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != kAsk) return false;
    result = kAnswer;
    return true;
  }
};

}  // namespace

// Makes a window of the library's class, asks it and destroys it: the
// window's answer, 0 when no window was made.
extern "C" LRESULT __cdecl AskLibraryWindow(void) {
  AnsweringWindow window;
  if (!Window::RegisterWindowClass(kClass, 0, nullptr)) return 0;
  if (!window.Create(kClass, "", WS_POPUP, 0, RECT{0, 0, 10, 10}, nullptr, 0)) return 0;
  const LRESULT answer = SendMessageA(window.Handle(), kAsk, 0, 0);
  window.Destroy();
  return answer;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && !reserved) Window::UnregisterWindowClasses();
  return TRUE;
}
