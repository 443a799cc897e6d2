// The tick count, and waits that keep the thread's windows alive.
#pragma once

#include <functional>
#include <utility>

#include "ActionPorts.h"

class Win32Clock : public WaitClock {
 public:
  // closing: true once the program is closing; a wait then ends as on a quit.
  explicit Win32Clock(std::function<bool()> closing) : closing_(std::move(closing)) {}
  uint32_t NowMs() override;
  bool Wait(int milliseconds) override;

 private:
  std::function<bool()> closing_;
};
