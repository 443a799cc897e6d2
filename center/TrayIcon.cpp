/*
 * Keeps one notification-area icon with id 128. A non-null window_ marks that it has been added,
 * and every later Show modifies that icon in place.
 */
#include "TrayIcon.h"

#include <shellapi.h>

#include <cstring>

namespace {

constexpr UINT kTrayId = 128;

}  // namespace

void TrayIcon::Show(HWND window, HICON icon, const std::string& tip) {
  NOTIFYICONDATAA data{};
  // The version 1 size limits the tip to 64 characters. Copying at most 63 leaves the zeroed last
  // byte as its terminator.
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = window;
  data.uID = kTrayId;
  data.uFlags = NIF_ICON;
  data.hIcon = icon;
  // Only the first Show sets the callback message and the tip; later calls change just the icon.
  const bool adding = window_ == nullptr;
  if (adding) {
    data.uFlags |= NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = kTrayCallback;
    std::strncpy(data.szTip, tip.c_str(), 63);
  }
  Shell_NotifyIconA(adding ? NIM_ADD : NIM_MODIFY, &data);
  window_ = window;
  icon_ = icon;
}

void TrayIcon::Remove() {
  if (!window_) return;
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = window_;
  data.uID = kTrayId;
  Shell_NotifyIconA(NIM_DELETE, &data);
  // icon_ keeps the last icon after removal, and a later Show adds the entry again.
  window_ = nullptr;
}
