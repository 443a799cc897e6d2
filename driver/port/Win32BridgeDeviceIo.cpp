/*
 * Carries the bridge device calls to the system, or over a named pipe when the device name does
 * not exist. Open first tries the name as given. Only on a missing-file or missing-path error does
 * it rewrite the name under the pipe prefix and remember the handle in pipes_. Control, Read and
 * Write check that set on each call. Pipe handles exchange framed messages built from
 * little-endian 4-byte words. Device handles use DeviceIoControl, ReadFile and WriteFile,
 * optionally in the overlapped form. Close must be the last call on a handle, because it drops the
 * handle from the set.
 */
#include "Win32BridgeDeviceIo.h"

#include <cstring>
#include <string>

#include "DeviceContract.h"

namespace {

// Used only when the first open reports every pipe instance busy.
constexpr DWORD kPipeBusyWaitMs = 2000;

HANDLE OpenExisting(const char* name, DWORD share) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

// "\\.\PV8630000\PIPE01" -> "\\.\pipe\PV8630000\PIPE01"
std::string PipeName(const char* deviceName) {
  const char kLocal[] = "\\\\.\\";
  // The prefix length leaves out the terminator: the four characters of the local device prefix.
  const size_t prefix = sizeof kLocal - 1;
  // A name without the local device prefix yields an empty string, which Open treats as failure.
  if (std::strncmp(deviceName, kLocal, prefix) != 0) return {};
  return std::string(DeviceContract::kBridgePipePrefix) + (deviceName + prefix);
}

HANDLE OpenPipe(const std::string& name) {
  HANDLE handle = OpenExisting(name.c_str(), FILE_SHARE_READ | FILE_SHARE_WRITE);
  // A busy pipe gets exactly one more open attempt, and only if an instance frees up within the
  // wait. Any other error is returned as is.
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY &&
      WaitNamedPipeA(name.c_str(), kPipeBusyWaitMs)) {
    handle = OpenExisting(name.c_str(), FILE_SHARE_READ | FILE_SHARE_WRITE);
  }
  return handle;
}

bool WriteAll(HANDLE pipe, const void* data, DWORD length) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (length > 0) {
    DWORD done = 0;
    // A call that moves zero bytes counts as a failure, so the loop cannot spin forever on a pipe
    // that accepts nothing.
    if (!WriteFile(pipe, p, length, &done, nullptr) || done == 0) return false;
    p += done;
    length -= done;
  }
  return true;
}

bool ReadAll(HANDLE pipe, void* data, DWORD length) {
  auto* p = static_cast<uint8_t*>(data);
  while (length > 0) {
    DWORD done = 0;
    if (!ReadFile(pipe, p, length, &done, nullptr) || done == 0) return false;
    p += done;
    length -= done;
  }
  return true;
}

void PutWord(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetWord(const uint8_t* p) {
  // The top byte is widened before the shift, so that a value of 0x80 or more is not shifted into
  // the sign bit of an int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The Windows 95 form of a pipe transfer: a zeroed overlapped record, then a
// wait on the pipe handle without a time limit.
bool FinishOverlapped(HANDLE pipe, BOOL started, OVERLAPPED* ov, DWORD* moved) {
  // A transfer that completed at once, or is pending, is awaited. Any other start error fails
  // without waiting.
  if (!started && GetLastError() != ERROR_IO_PENDING) return false;
  WaitForSingleObject(pipe, INFINITE);
  return GetOverlappedResult(pipe, ov, moved, FALSE) != 0;
}

}  // namespace

HANDLE Win32BridgeDeviceIo::Open(const char* name, DWORD share) {
  HANDLE handle = OpenExisting(name, share);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  const DWORD error = GetLastError();
  // Errors such as denied access are final. Only a name that does not exist falls back to the
  // pipe.
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return INVALID_HANDLE_VALUE;
  const std::string pipeName = PipeName(name);
  if (pipeName.empty()) return INVALID_HANDLE_VALUE;
  handle = OpenPipe(pipeName);
  // Recording the handle routes every later call on it through the message framing.
  if (handle != INVALID_HANDLE_VALUE) pipes_.insert(handle);
  return handle;
}

bool Win32BridgeDeviceIo::Control(HANDLE device, DWORD code, uint8_t record[8]) {
  if (IsPipe(device)) {
    // Request: the code as a 4-byte word, then the record. The reply overwrites the record in
    // place, which is how status words come back.
    uint8_t request[4 + DeviceContract::kBridgeRecordSize];
    PutWord(request, code);
    std::memcpy(request + 4, record, DeviceContract::kBridgeRecordSize);
    return WriteAll(device, request, sizeof request) && ReadAll(device, record, DeviceContract::kBridgeRecordSize);
  }
  DWORD returned = 0;
  // The 8-byte record is both the input and the output buffer.
  return DeviceIoControl(device, code, record, 8, record, 8, &returned, nullptr) != 0;
}

bool Win32BridgeDeviceIo::Read(HANDLE pipe, void* buffer, DWORD length, DWORD* moved, bool overlapped) {
  *moved = 0;
  if (IsPipe(pipe)) {
    uint8_t word[4];
    PutWord(word, length);
    // Read exchange: send the wanted length, receive a count word, then receive that many bytes. A
    // count above the buffer length is refused before any data is read into the buffer.
    if (!WriteAll(pipe, word, 4) || !ReadAll(pipe, word, 4)) return false;
    const DWORD count = GetWord(word);
    if (count > length || !ReadAll(pipe, buffer, count)) return false;
    *moved = count;
    return true;
  }
  if (overlapped) {
    OVERLAPPED ov{};
    return FinishOverlapped(pipe, ReadFile(pipe, buffer, length, moved, &ov), &ov, moved);
  }
  return ReadFile(pipe, buffer, length, moved, nullptr) != 0;
}

bool Win32BridgeDeviceIo::Write(HANDLE pipe, const void* buffer, DWORD length, DWORD* moved, bool overlapped) {
  *moved = 0;
  if (IsPipe(pipe)) {
    uint8_t word[4];
    PutWord(word, length);
    // Write exchange: send the length and the data, then receive how many bytes the far end took.
    // A count above the length sent is reported as failure.
    if (!WriteAll(pipe, word, 4) || !WriteAll(pipe, buffer, length) || !ReadAll(pipe, word, 4)) return false;
    *moved = GetWord(word);
    return *moved <= length;
  }
  if (overlapped) {
    OVERLAPPED ov{};
    return FinishOverlapped(pipe, WriteFile(pipe, buffer, length, moved, &ov), &ov, moved);
  }
  return WriteFile(pipe, buffer, length, moved, nullptr) != 0;
}

void Win32BridgeDeviceIo::Close(HANDLE handle) {
  // The handle leaves the set before it is closed, so a later handle that reuses the value is not
  // taken for a pipe.
  pipes_.erase(handle);
  CloseHandle(handle);
}
