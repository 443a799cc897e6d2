#include "Win32Launcher.h"

#include <windows.h>

#include <vector>

#include "MessagePump.h"

bool Win32Launcher::Start(const std::string& programPath) {
  // The program's own argument 0 is its quoted path, as a shell would pass it.
  const std::string line = "\"" + programPath + "\"";
  std::vector<char> commandLine(line.begin(), line.end());
  commandLine.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                      nullptr, nullptr, &startup, &process)) {
    return false;
  }
  // Waits for the program's first message loop while this one keeps running.
  const DWORD start = GetTickCount();
  while (WaitForInputIdle(process.hProcess, 50) == WAIT_TIMEOUT && GetTickCount() - start < kIdleWaitMs) {
    if (!PumpPending()) break;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
