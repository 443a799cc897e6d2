// The library's entry point runs the application object's start-up and
// shutdown.
#include "COemApp.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    TheOemApp().InitInstance(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    TheOemApp().ExitInstance();
  }
  return TRUE;
}
