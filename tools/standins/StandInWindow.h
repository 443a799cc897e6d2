// The main window of a stand-in program: a top-level window of the real
// program's class with a menu of its commands. Every command is logged; a
// command may open the scan dialog, at once or after a delay as a slow
// program would.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StandInLog.h"
#include "StandInScanDialog.h"
#include "Window.h"

struct StandInCommand {
  int id;
  const char* text;
  bool opensScanDialog;
};

class StandInWindow : public Window {
 public:
  StandInWindow(HINSTANCE instance, std::string windowClass, std::vector<StandInCommand> commands,
                int dialogDelayMs);
  // Registers the class and shows the window; false when that failed.
  bool Open(const char* title);
  const StandInLog& Log() const { return log_; }
  // The program's loop; `filter` sees every message first and returns true
  // for one it consumed.
  static int RunMessageLoop(const std::function<bool(MSG&)>& filter = nullptr);

 protected:
  bool OnCommand(int id, int code, HWND control) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  void OpenScanDialog();

  HINSTANCE instance_;
  std::string windowClass_;
  std::vector<StandInCommand> commands_;
  int dialogDelayMs_;
  StandInLog log_;
  std::unique_ptr<StandInScanDialog> dialog_;
  bool dialogPending_ = false;
};
