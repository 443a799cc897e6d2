#pragma once

#include <set>

#include "BridgeDeviceIo.h"

// The bridge device calls of the system. A device name that does not exist
// is tried once more under \\.\pipe\, where the virtual scanner serves the
// bridge; such handles carry each call as a message on the pipe.
class Win32BridgeDeviceIo : public BridgeDeviceIo {
 public:
  HANDLE Open(const char* name, DWORD share) override;
  bool Control(HANDLE device, DWORD code, uint8_t record[8]) override;
  bool Read(HANDLE pipe, void* buffer, DWORD length, DWORD* moved, bool overlapped) override;
  bool Write(HANDLE pipe, const void* buffer, DWORD length, DWORD* moved, bool overlapped) override;
  void Close(HANDLE handle) override;

 private:
  bool IsPipe(HANDLE handle) const { return pipes_.count(handle) != 0; }

  std::set<HANDLE> pipes_;
};
