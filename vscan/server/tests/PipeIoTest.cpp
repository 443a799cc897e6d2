// The server's accept loop against a client that opens and closes its
// connections as fast as it can, as the bridge transport does around every
// request, while each connection's server thread is slow to come back.
#include "PipeIo.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DWORD kBusyWaitMs = 2000;

// A client's open: a busy pipe is waited for; a pipe without any instance
// means no server.
HANDLE OpenClient(const std::string& path, DWORD& error) {
  const DWORD start = GetTickCount();
  for (;;) {
    HANDLE pipe = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    error = pipe == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error != ERROR_PIPE_BUSY || GetTickCount() - start > kBusyWaitMs) return pipe;
    WaitNamedPipeA(path.c_str(), kBusyWaitMs);
  }
}

// Every connection is served until the client closes it; the serving thread
// is then held up for a while after closing its instance (a loaded machine).
TEST(AcceptConnections, AClientNeverFindsThePipeGoneWhileTheServerLags) {
  const std::string path = "\\\\.\\pipe\\zq-accept-test-" + std::to_string(GetCurrentProcessId());
  HANDLE first = CreatePipeInstance(path, true);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  AcceptConnections(path, first, 2, [](HANDLE pipe) {
    char byte;
    DWORD got = 0;
    while (ReadFile(pipe, &byte, 1, &got, nullptr) && got > 0) {
    }
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
    Sleep(30);
  });
  for (int i = 0; i < 12; ++i) {
    DWORD error = ERROR_SUCCESS;
    HANDLE pipe = OpenClient(path, error);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << "connection " << i << ": error " << error;
    CloseHandle(pipe);
  }
}

}  // namespace
