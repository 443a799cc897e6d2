// The library's one polling service and what it runs on, made at load and
// deleted at unload.
#pragma once

#include "CPollManager.h"
#include "DriverScanner.h"
#include "IniProfile.h"
#include "ThreadTimer.h"
#include "WindowMessenger.h"

#include <windows.h>

struct PollLibrary {
  explicit PollLibrary(HMODULE module);

  DriverScanner scanner;
  IniProfile profile;
  WindowMessenger messenger;
  ThreadTimer timer;
  CPollManager manager;
};

// The library's instance; valid from load to unload.
PollLibrary& Poll();
