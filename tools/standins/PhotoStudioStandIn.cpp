// Stands in for the photo program: window class "PhotoStudio", whose
// Acquire command (109) the preview and scan keys post.
#include <windows.h>

#include "StandInWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  StandInWindow window(instance, "PhotoStudio", {{109, "&Acquire...", false}}, 0);
  if (!window.Open("Photo Studio")) return 1;
  return StandInWindow::RunMessageLoop();
}
