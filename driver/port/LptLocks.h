#pragma once

#include <windows.h>

// Holds the printer-port devices LPT1 to LPT3 against other programs while
// the scanner is reached through the USB bridge: each is opened without
// sharing and its first byte locked.
class LptLocks {
 public:
  static constexpr int kDevices = 3;

  LptLocks() = default;
  LptLocks(const LptLocks&) = delete;
  LptLocks& operator=(const LptLocks&) = delete;
  ~LptLocks() { Unlock(); }

  // 1 when all three are held; a device that cannot be opened counts as held
  // unless access to it was denied.
  int Lock();
  int Unlock();

 private:
  HANDLE handles_[kDevices] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
};

LptLocks& TheLptLocks();
