#include <windows.h>

#include "CPortProto.h"
#include "DriverLineReader.h"
#include "PortLibrary.h"

// Loading binds the port library (the driver refuses to load without one)
// and makes the driver's line reader; unloading hands the USB bridge back
// and frees the port library.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      if (!LoadPortLibrary()) return FALSE;
      TheLineReader();
      return TRUE;
    case DLL_PROCESS_DETACH:
      ThePortProto().ReleaseBridge();
      FreePortLibrary();
      return TRUE;
    default:
      return TRUE;
  }
}
