// The tick count, and waits that keep the thread's windows alive.
#pragma once

#include "ActionPorts.h"

class Win32Clock : public WaitClock {
 public:
  uint32_t NowMs() override;
  bool Wait(int milliseconds) override;
};
