// The key poller's messages to the caller: the three registered messages
// posted to its window (broadcast without one), and waits that dispatch the
// thread's messages.
#pragma once

#include "PollMessenger.h"

#include <windows.h>

#include <array>

class WindowMessenger : public PollMessenger {
 public:
  // Registers each name once; a message that has its number keeps it. Null
  // names register nothing.
  void Register(const char* downName, const char* upName, const char* statusName);
  void SetTarget(HWND window) { target_ = window; }

  // A message without a number (none registered) is not posted.
  void Post(PollMessage message, int wParam, int lParam) override;
  void PumpWait(int seconds) override;

  UINT Number(PollMessage message) const { return numbers_[size_t(message)]; }

 private:
  std::array<UINT, 3> numbers_{};
  HWND target_ = nullptr;
};
