#include <windows.h>

#include "CPortProto.h"
#include "DriverApp.h"
#include "DriverLineReader.h"
#include "PortLibrary.h"

// Loading binds the port library (the driver refuses to load without one),
// makes the driver's line reader and starts the application; unloading ends
// the application, hands the USB bridge back and frees the port library.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      if (!LoadPortLibrary()) return FALSE;
      TheLineReader();
      return StartDriverApp(instance) ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
      StopDriverApp();
      ThePortProto().ReleaseBridge();
      FreePortLibrary();
      return TRUE;
    default:
      return TRUE;
  }
}
