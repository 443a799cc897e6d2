// The outside world of the key actions on Windows, in one object.
#pragma once

#include <functional>
#include <utility>

#include "CenterNotices.h"
#include "Win32Clock.h"
#include "Win32Files.h"
#include "Win32Launcher.h"
#include "Win32Registry.h"
#include "Win32Windows.h"

class Win32ActionSystem {
 public:
  // closing: true once the program is closing; the actions' waits then end.
  Win32ActionSystem(CenterTrace& trace, std::function<bool()> closing)
      : clock_(std::move(closing)), notices_(trace) {}
  ActionSystem& System() { return system_; }
  WaitClock& Clock() { return clock_; }

 private:
  Win32Windows windows_;
  Win32Clock clock_;
  Win32Registry registry_;
  Win32Files files_;
  Win32Launcher launcher_;
  CenterNotices notices_;
  ActionSystem system_{windows_, clock_, registry_, files_, launcher_, notices_};
};
