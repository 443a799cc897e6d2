#pragma once

#include <windows.h>

#include <cstdint>

// The device calls of the USB bridge transport: opening the bridge device and
// its pipes, control requests with an 8-byte record, pipe reads and writes.
// The transport reaches the device only through this interface, so that tests
// can stand in for the device.
class BridgeDeviceIo {
 public:
  virtual ~BridgeDeviceIo() = default;
  // Opens a device or pipe for reading and writing, existing only;
  // INVALID_HANDLE_VALUE when it cannot be opened.
  virtual HANDLE Open(const char* name, DWORD share) = 0;
  // Sends the record and receives the reply in it; false when the call failed.
  virtual bool Control(HANDLE device, DWORD code, uint8_t record[8]) = 0;
  // Pipe transfers; *moved receives the bytes that moved. overlapped asks for
  // the Windows 95 form (a zeroed overlapped record, then a wait on the pipe).
  virtual bool Read(HANDLE pipe, void* buffer, DWORD length, DWORD* moved, bool overlapped) = 0;
  virtual bool Write(HANDLE pipe, const void* buffer, DWORD length, DWORD* moved, bool overlapped) = 0;
  virtual void Close(HANDLE handle) = 0;
};
