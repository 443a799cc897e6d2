// Stands in for the Japanese OCR program: window class "YondeApp", command
// 32796. At start it logs the switch the control center set in its
// INI file in the Windows folder.
#include <windows.h>

#include <string>

#include "StandInWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  StandInWindow window(instance, "YondeApp", {{32796, "&Scan...", false}}, 0);
  char folder[MAX_PATH] = "";
  GetWindowsDirectoryA(folder, MAX_PATH);
  char value[16] = "";
  GetPrivateProfileStringA("Options", "NotTwainUI", "(none)", value, sizeof value,
                           (std::string(folder) + "\\yondeqel.ini").c_str());
  window.Log().Line(std::string("setting NotTwainUI=") + value);
  if (!window.Open("Yonde!!Koko")) return 1;
  return StandInWindow::RunMessageLoop();
}
