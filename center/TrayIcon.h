// The dialog's entry in the notification area (id 128, callback 0x402).
#pragma once

#include <windows.h>

#include <string>

inline constexpr UINT kTrayCallback = WM_USER + 2;  // the same number as DM_REPOSITION
inline constexpr UINT kTrayMenu = WM_USER + 3;

class TrayIcon {
 public:
  // Adds the entry, or changes its icon when it is there.
  void Show(HWND window, HICON icon, const std::string& tip);
  void Remove();
  bool Shown() const { return window_ != nullptr; }
  HICON Icon() const { return icon_; }

 private:
  HWND window_ = nullptr;
  HICON icon_ = nullptr;
};
