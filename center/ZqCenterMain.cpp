// ZqCenter.exe: the control center program.
#include <windows.h>

#include "CControlCenterApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  CControlCenterApp app;
  return app.Run(instance);
}
