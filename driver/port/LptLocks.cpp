/*
 * Opens LPT1 to LPT3 without sharing and locks the first byte of each; Unlock unlocks and closes
 * whatever is held.
 */
#include "LptLocks.h"

namespace {

const char* const kDeviceNames[LptLocks::kDevices] = {"LPT1", "LPT2", "LPT3"};

}  // namespace

int LptLocks::Lock() {
  int all = 1;
  for (int i = 0; i < kDevices; ++i) {
    if (handles_[i] != INVALID_HANDLE_VALUE) {
      // A handle left from an earlier Lock is released first, so Lock can be repeated.
      UnlockFile(handles_[i], 0, 0, 1, 0);
      CloseHandle(handles_[i]);
    }
    handles_[i] = CreateFileA(kDeviceNames[i], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handles_[i] == INVALID_HANDLE_VALUE) {
      // Only a denied open clears the result; an absent device leaves it at 1.
      if (GetLastError() == ERROR_ACCESS_DENIED) all = 0;
    } else if (!LockFile(handles_[i], 0, 0, 1, 0)) {
      all = 0;
    }
  }
  return all;
}

int LptLocks::Unlock() {
  for (HANDLE& handle : handles_) {
    if (handle == INVALID_HANDLE_VALUE) continue;
    UnlockFile(handle, 0, 0, 1, 0);
    CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
  }
  return 1;
}

LptLocks& TheLptLocks() {
  static LptLocks locks;
  return locks;
}
