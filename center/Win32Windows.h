// Other programs' windows through the window manager.
#pragma once

#include "ActionPorts.h"

// The desktop-window port on the window manager. Each lookup returns the handle the system gives,
// with a null handle meaning kNoWindow.
class Win32Windows : public DesktopWindows {
 public:
  WindowRef FindByClass(const std::string& windowClass) override;
  WindowRef FindByTitle(const std::string& title) override;
  WindowRef LastActivePopup(WindowRef window) override;
  void BringToTop(WindowRef window) override;
  void Activate(WindowRef window) override;
  void PostCommand(WindowRef window, int commandId) override;
  // Built on EnumChildWindows, which also visits grandchildren.
  std::vector<WindowRef> Descendants(WindowRef window) override;
  WindowRef Child(WindowRef dialog, int controlId) override;
  bool IsEnabled(WindowRef window) override;
  std::string Text(WindowRef window, int maxLength) override;
  void PostClick(WindowRef window, int x, int y, bool pressFlagsButton) override;
};
