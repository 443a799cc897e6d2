#include "VirtualScannerProcess.h"

#include <cstdio>

#include "DeviceContract.h"
#include "PipeIo.h"

namespace {

// A pipe answers when a connection to it can be made (the server drops the
// connection again at once).
bool PipeAnswers(const char* path) {
  HANDLE pipe = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_PIPE_BUSY;
  CloseHandle(pipe);
  return true;
}

std::string Quote(const std::string& arg) { return "\"" + arg + "\""; }

}  // namespace

std::string VirtualScannerProcess::ServerPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  dir.erase(dir.find_last_of("\\/") + 1);
  return dir + "VirtualScanner.exe";
}

bool VirtualScannerProcess::PipesReady() {
  return Control("state").compare(0, 2, "ok") == 0 && PipeAnswers(DeviceContract::kNtPipePath) &&
         PipeAnswers(DeviceContract::kW95PipePath);
}

bool VirtualScannerProcess::Start(const Options& options) {
  Stop();
  // A server left over by an earlier run owns the pipe names: end it first.
  if (!Control("quit").empty())
    for (int i = 0; i < 100 && !Control("state").empty(); ++i) Sleep(50);
  std::string command = Quote(ServerPath());
  if (!options.page.empty()) command += " --page " + Quote(options.page);
  for (const std::string& hook : options.hooks) command += " --hook " + Quote(hook);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    std::fprintf(stderr, "virtual scanner: not started (error %lu)\n", GetLastError());
    return false;
  }
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < options.readyTimeoutMs) {
    if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) {
      // It gave up: a bad page or hook, or its pipe names taken.
      DWORD exitCode = 0;
      GetExitCodeProcess(process_, &exitCode);
      std::fprintf(stderr, "virtual scanner: ended with %lu before its pipes answered\n", exitCode);
      Stop();
      return false;
    }
    if (PipesReady()) {
      WaitForLoadedPortLibrary();
      return true;
    }
    Sleep(20);
  }
  std::fprintf(stderr, "virtual scanner: its pipes did not answer within %lu ms\n", options.readyTimeoutMs);
  Stop();
  return false;
}

// A port library that found no device looks for the pipe again at most every
// 500 ms; one loaded in this process before the start has looked for the
// last time before the pipes answered, so once this wait is over its next
// request finds the scanner.
void VirtualScannerProcess::WaitForLoadedPortLibrary() {
  if (GetModuleHandleA("Duma32.dll") || GetModuleHandleA("Duma.dll")) Sleep(520);
}

bool VirtualScannerProcess::Stop() {
  if (!process_) return false;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    Control("quit");
    if (WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 1);
      WaitForSingleObject(process_, 5000);
    }
  }
  CloseHandle(process_);
  process_ = nullptr;
  return true;
}

bool VirtualScannerProcess::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::string VirtualScannerProcess::Control(const std::string& command) { return SendControlLine(command); }
