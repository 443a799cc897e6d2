#include "StandInWindow.h"

namespace {

constexpr UINT_PTR kDialogTimer = 1;

}  // namespace

StandInWindow::StandInWindow(HINSTANCE instance, std::string windowClass, std::vector<StandInCommand> commands,
                             int dialogDelayMs)
    : instance_(instance),
      windowClass_(std::move(windowClass)),
      commands_(std::move(commands)),
      dialogDelayMs_(dialogDelayMs),
      log_(windowClass_) {}

bool StandInWindow::Open(const char* title) {
  if (!RegisterWindowClass(windowClass_.c_str(), 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) return false;
  const RECT r{40, 40, 440, 300};
  if (!Create(windowClass_.c_str(), title, WS_OVERLAPPEDWINDOW, 0, r, nullptr, 0)) return false;
  const HMENU bar = CreateMenu(), file = CreatePopupMenu();
  for (const StandInCommand& c : commands_) AppendMenuA(file, MF_STRING, static_cast<UINT_PTR>(c.id), c.text);
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  SetMenu(Handle(), bar);
  ShowWindow(Handle(), SW_SHOW);
  char line[MAX_PATH + 16];
  snprintf(line, sizeof line, "started as %s", GetCommandLineA());
  log_.Line(line);
  return true;
}

bool StandInWindow::OnCommand(int id, int code, HWND control) {
  (void)code;
  // Notifications sent by controls carry a handle and are not handled here; only commands without
  // one, as menus send, are logged.
  if (control) return false;
  log_.Line("menu " + std::to_string(id));
  for (const StandInCommand& c : commands_) {
    if (c.id != id || !c.opensScanDialog) continue;
    // A command repeated while its dialog is coming or open changes nothing.
    if (dialogPending_ || (dialog_ && dialog_->Handle())) return true;
    dialogPending_ = true;
    // A delay of zero or less still goes through a 1 ms timer, so the dialog opens only after this
    // command has returned.
    StartTimer(kDialogTimer, static_cast<UINT>(dialogDelayMs_ > 0 ? dialogDelayMs_ : 1));
  }
  return true;
}

void StandInWindow::OnTimer(UINT_PTR id) {
  if (id != kDialogTimer) return;
  // Stopped first so that the timer fires only once for each command that armed it.
  StopTimer(kDialogTimer);
  dialogPending_ = false;
  OpenScanDialog();
}

void StandInWindow::OpenScanDialog() {
  dialog_ = std::make_unique<StandInScanDialog>(instance_, log_);
  if (!dialog_->CreateModeless(Handle())) {
    log_.Line("dialog failed");
    dialog_.reset();
    return;
  }
  ShowWindow(dialog_->Handle(), SW_SHOW);
  SetForegroundWindow(dialog_->Handle());
  log_.Line("dialog shown");
}

void StandInWindow::OnDestroy() { PostQuitMessage(0); }

int StandInWindow::RunMessageLoop(const std::function<bool(MSG&)>& filter) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // A message the filter consumes is neither translated nor dispatched.
    if (filter && filter(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Returns 0 whether GetMessage stopped on WM_QUIT or on an error.
  return 0;
}
