// The switches of section ControlCenter that the main dialog reads at
// start-up, with their defaults and clamps, and the ones it writes back.
#pragma once

#include <string>

#include "ProfileStore.h"

struct CenterSettings {
  int enablePolling = 1;
  int invokeApp = 1;
  int useColorCopy = 0;
  int showVersion = 0;
  int versionPos = 0;         // 0 behind the title, 1 in its own status-bar pane
  int numOfVersionDigit = 2;  // 2..4
  std::string langTest;

  // VersionPos and NumOfVersionDigit are read only when ShowVersion is set.
  static CenterSettings Load(const ProfileStore& profile);
  // The values written at shut-down.
  void Save(ProfileStore& profile) const;
};

// The program's INI file: the program path with its file name's extension
// replaced by "ini" (appended when the name has none).
std::string ProfileNameFor(const std::string& programPath);
