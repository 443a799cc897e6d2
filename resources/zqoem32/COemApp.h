// The library's application object: where zqoem.ini lies and the five
// display switches read from it at start-up.
#pragma once

#include <windows.h>

#include <array>
#include <string>

enum OemSwitch { kStandardUi, kScanProgress, kCompanyName, kWebSite, kCopyRight, kSwitchCount };

class COemApp {
 public:
  // Start-up: IniPath := the library's folder + "zqoem.ini"; the switches are
  // read from its section "OEM Setting" (missing file or keys: defaults).
  void InitInstance(HMODULE module);
  // Shutdown: every switch is written back, changed or not, so the file and
  // its keys exist after the first unload.
  void ExitInstance() const;

  const std::string& IniPath() const { return iniPath_; }
  int Switch(OemSwitch which) const { return switches_[which]; }

 private:
  std::string iniPath_;
  std::array<int, kSwitchCount> switches_{};
};

COemApp& TheOemApp();
