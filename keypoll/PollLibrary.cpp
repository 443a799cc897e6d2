#include "PollLibrary.h"

#include "CPollDebugDlg.h"
#include "Window.h"

namespace {

PollLibrary* library = nullptr;

void CALLBACK PollTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  if (library) library->manager.OnTimer(id);
}

// The debug window, from the library's own resources.
CPollManager::DebugWindowFactory DebugWindows(HMODULE module) {
  return [module]() -> std::unique_ptr<PollDebugSink> {
    auto window = std::make_unique<CPollDebugDlg>(module);
    if (!window->Open()) return nullptr;
    return window;
  };
}

}  // namespace

PollLibrary::PollLibrary(HMODULE module)
    : profile(module), timer(PollTimerProc), manager(scanner, profile, messenger, timer, DebugWindows(module)) {}

PollLibrary& Poll() { return *library; }

// Unload saves the detector's settings through the manager's destruction. The
// debug window is made by the first PollInitKey or PollInit and ended by
// PollEnd, never here.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    library = new PollLibrary(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    delete library;
    library = nullptr;
    // The graph's class goes with the code of its window procedure.
    if (!reserved) Window::UnregisterWindowClasses();
  }
  return TRUE;
}
