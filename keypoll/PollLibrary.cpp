#include "PollLibrary.h"

namespace {

PollLibrary* library = nullptr;

void CALLBACK PollTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  if (library) library->manager.OnTimer(id);
}

}  // namespace

PollLibrary::PollLibrary(HMODULE module)
    : profile(module), timer(PollTimerProc), manager(scanner, profile, messenger, timer) {}

PollLibrary& Poll() { return *library; }

// Unload saves the detector's settings through the manager's destruction.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    library = new PollLibrary(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    delete library;
    library = nullptr;
  }
  return TRUE;
}
