// Starts another program by its path, never by a command line parsed for
// its name: a blank in a folder name cannot start a different program.
#pragma once

#include "ActionPorts.h"

class Win32Launcher : public ProgramLauncher {
 public:
  static constexpr int kIdleWaitMs = 10000;
  bool Start(const std::string& programPath) override;
};
