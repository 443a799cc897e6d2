// Finds, prepares, starts and drives another program for a key action:
// where each program is installed, what it is told so that it scans through
// the system's data source, and the key's command script of menu commands
// and clicks in its scan dialog.
#pragma once

#include <functional>
#include <string>

#include "ActionPorts.h"
#include "ActionTexts.h"
#include "DefaultKey.h"
#include "ExtraOcrApp.h"

namespace app_keys {
inline constexpr char kPhotoStudio[] = "pstudio";
inline constexpr char kTextBridge[] = "docuedit";
inline constexpr char kYonde[] = "yonde";
inline constexpr char kUlead[] = "ipe";
inline constexpr char kTextBridgeToolbar[] = "tb96";
}  // namespace app_keys

// The program named by a registry or INI value: blanks around it and the
// quotes that may enclose it (with whatever follows them) removed.
std::string ProgramPathOf(const std::string& value);

class ApplicationDriver {
 public:
  static constexpr int kDialogWaitMs = 20000;
  static constexpr int kClickPauseMs = 1000;
  static constexpr int kStartPauseMs = 2000;
  static constexpr int kDialogStepMs = 200;
  static constexpr int kToolbarWaitMs = 10000;
  // The step of the window searches, which dispatch messages in between.
  static constexpr int kSearchStepMs = 50;

  ApplicationDriver(ActionSystem& system, const ActionTexts& texts) : system_(system), texts_(texts) {}

  // The program's path, "" when none is registered.
  std::string LocateApplication(const std::string& appKey);
  // The key's own program; shows the "please install" warning when it is
  // not there.
  bool LocateInstalled(const DefaultKey& record, std::string& path);
  // The OCR program: on the Japanese user interface the extra application
  // when installed (the record then becomes that application's); shows the
  // "please install" warning when neither is there.
  bool LocateOcrApplication(DefaultKey& record, const ExtraOcrApp* extra, int language, std::string& path);
  void SetupTextBridge();
  void SetupUlead();
  void SetupYonde();
  bool StartApplication(const std::string& path);
  WindowRef WaitForWindow(const std::string& windowClass, int milliseconds);
  void RunCommandScript(WindowRef window, const std::string& script, bool repost);
  WindowRef FindTwainDialog(WindowRef window, int menuId, int milliseconds, bool repost);
  void ClickVerifyToolbar(WindowRef window);

 private:
  bool Installed(const std::string& path);
  // Asks find every search step until it finds a window or the time is up.
  WindowRef PollFor(const std::function<WindowRef()>& find, int milliseconds);
  std::string InWindowsFolder(const std::string& name);
  // False when the program quits during the pause.
  bool ClickControl(WindowRef dialog, int controlId);
  WindowRef FindMainToolbar(WindowRef window);
  void Trace(const std::string& line) { system_.notices.Trace(line); }

  ActionSystem& system_;
  const ActionTexts& texts_;
};
