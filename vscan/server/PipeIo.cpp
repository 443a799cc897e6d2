/*
 * Wraps Win32 named pipes for the server and its clients. Instances are byte-mode and duplex with
 * 64 KiB buffers. AcceptConnections starts detached threads, and each one loops connecting and
 * serving instances. ReadExact and WriteAll repeat partial transfers until the whole length has
 * moved, and SendControlLine opens the control pipe, retrying while it is busy, sends one line and
 * reads one line back.
 */
#include "PipeIo.h"

#include <thread>

#include "DeviceContract.h"

namespace {

constexpr DWORD kPipeBuffer = 0x10000;

// The instance that takes the next connection is made before the connected
// one is served and closed: the pipe never goes without an instance, which a
// client would take for a server that is gone (no such pipe) rather than busy.
void AcceptOn(const std::string& path, HANDLE pipe, const std::function<void(HANDLE)>& serve) {
  // Threads other than the first start with no instance and make their own; if that fails, the
  // thread ends at once.
  if (pipe == INVALID_HANDLE_VALUE) pipe = CreatePipeInstance(path, false);
  while (pipe != INVALID_HANDLE_VALUE) {
    // ERROR_PIPE_CONNECTED means a client connected between creation and this call, which still
    // counts as connected.
    const bool connected = ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    HANDLE next = CreatePipeInstance(path, false);
    if (connected)
      serve(pipe);
    else
      CloseHandle(pipe);
    // If making the next instance failed, next is invalid, so the loop and its thread end after
    // this serve.
    pipe = next;
  }
}

}  // namespace

HANDLE CreatePipeInstance(const std::string& path, bool first) {
  // FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail when the name already exists, which is how
  // Listen detects a running server.
  const DWORD open = PIPE_ACCESS_DUPLEX | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  return CreateNamedPipeA(path.c_str(), open, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                          PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, nullptr);
}

void AcceptConnections(const std::string& path, HANDLE first, int listening,
                       const std::function<void(HANDLE)>& serve) {
  for (int i = 0; i < listening; ++i)
    std::thread(AcceptOn, path, i == 0 ? first : INVALID_HANDLE_VALUE, serve).detach();
}

bool ReadExact(HANDLE pipe, void* buffer, uint32_t length) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (length > 0) {
    DWORD got = 0;
    // A read of zero bytes counts as end of stream, so the loop cannot spin.
    if (!ReadFile(pipe, p, length, &got, nullptr) || got == 0) return false;
    p += got;
    length -= got;
  }
  return true;
}

bool WriteAll(HANDLE pipe, const void* buffer, uint32_t length) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (length > 0) {
    DWORD put = 0;
    if (!WriteFile(pipe, p, length, &put, nullptr) || put == 0) return false;
    p += put;
    length -= put;
  }
  return true;
}

std::string SendControlLine(const std::string& command, DWORD waitMs) {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  const DWORD start = GetTickCount();
  for (;;) {
    pipe = CreateFileA(DeviceContract::kControlPipePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                       nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    // Only a busy pipe is retried. A missing pipe returns an empty string at once, and the
    // unsigned DWORD subtraction keeps the elapsed time right when GetTickCount wraps.
    if (GetLastError() != ERROR_PIPE_BUSY || GetTickCount() - start > waitMs) return "";
    WaitNamedPipeA(DeviceContract::kControlPipePath, 100);
  }
  std::string answer;
  const std::string line = command + "\n";
  if (WriteAll(pipe, line.data(), static_cast<uint32_t>(line.size()))) {
    char c = 0;
    while (ReadExact(pipe, &c, 1) && c != '\n') answer += c;
  }
  CloseHandle(pipe);
  return answer;
}
