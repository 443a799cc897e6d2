#include "MessageBoxGuard.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr int kMessageBoxText = 0xFFFF;

}  // namespace

MessageBoxGuard::MessageBoxGuard(std::vector<int> ownDialogControls, std::vector<std::string> ownDialogTitles)
    : ownDialogControls_(std::move(ownDialogControls)),
      ownDialogTitles_(std::move(ownDialogTitles)),
      thread_([this] { Run(); }) {}

MessageBoxGuard::~MessageBoxGuard() {
  stop_ = true;
  thread_.join();
}

void MessageBoxGuard::Run() {
  while (!stop_) {
    if (!held_) EnumWindows(&MessageBoxGuard::Visit, reinterpret_cast<LPARAM>(this));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

BOOL CALLBACK MessageBoxGuard::Visit(HWND window, LPARAM self) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  // The system's boxes have their text in a static control; the scan
  // interface's own skinned box paints its text, keeps it as its window text
  // and has only an OK button.
  if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::string(className) == "#32770" &&
      (GetDlgItem(window, kMessageBoxText) || GetDlgItem(window, IDOK)))
    reinterpret_cast<MessageBoxGuard*>(self)->Answer(window);
  return TRUE;
}

void MessageBoxGuard::Answer(HWND window) {
  for (int id : ownDialogControls_)
    if (GetDlgItem(window, id)) return;
  char title[128] = {}, text[1024] = {};
  GetWindowTextA(window, title, sizeof title);
  GetDlgItemTextA(window, kMessageBoxText, text, sizeof text);
  // A dialog that closed while it was read (the About box the script has
  // just dismissed) reads empty: it is gone, not a box to answer.
  if (!IsWindow(window)) return;
  for (const std::string& own : ownDialogTitles_)
    if (own == title) return;
  if (!seen_.insert(window).second) return;
  std::fprintf(stderr, "message box \"%s\": %s\n", title, text);
  std::fflush(stderr);
  ++answered_;
  const int button = GetDlgItem(window, IDOK) ? IDOK : GetDlgItem(window, IDYES) ? IDYES : IDCANCEL;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}
