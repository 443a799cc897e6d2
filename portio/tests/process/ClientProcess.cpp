/*
 * Starts PortClient.exe and talks to it one line at a time over anonymous pipes bound to its
 * standard input, output and error. Start builds the executable path from the virtual scanner
 * server's directory and keeps the process handle and the parent's two pipe ends. Post writes a
 * command line; Send posts it and then waits for one answer line through ReadLine. ReadLine keeps
 * any bytes after the first newline in pending_ for the next call. Kill ends the process and
 * closes the handles, and the destructor calls it.
 */
#include "ClientProcess.h"

#include "VirtualScannerProcess.h"

bool ClientProcess::Start(const std::string& dll) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE childIn = nullptr, childOut = nullptr;
  if (!CreatePipe(&childIn, &toChild_, &inherit, 0) || !CreatePipe(&fromChild_, &childOut, &inherit, 0)) return false;
  // The parent's ends must not be inherited: if the child held a copy of toChild_, its standard
  // input would never reach end of file.
  SetHandleInformation(toChild_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(fromChild_, HANDLE_FLAG_INHERIT, 0);
  std::string exe = VirtualScannerProcess::ServerPath();
  // Only the file name after the last backslash changes, so "C:\bin\Server.exe" becomes
  // "C:\bin\PortClient.exe"; with no backslash, npos + 1 wraps to 0 and the whole string is
  // replaced.
  exe.replace(exe.find_last_of('\\') + 1, std::string::npos, "PortClient.exe");
  std::string command = "\"" + exe + "\" " + dll;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childIn;
  startup.hStdOutput = childOut;
  startup.hStdError = childOut;
  PROCESS_INFORMATION info{};
  // CreateProcessA takes a writable command line, hence the string's own buffer rather than
  // c_str().
  const bool started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
  // The child's ends are closed here, so once the child exits the parent's reads fail instead of
  // waiting forever.
  CloseHandle(childIn);
  CloseHandle(childOut);
  if (!started) return false;
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  return true;
}

bool ClientProcess::Post(const std::string& command) {
  const std::string line = command + "\n";
  DWORD put = 0;
  // Fails if Start never succeeded, because toChild_ is still null.
  return toChild_ && WriteFile(toChild_, line.data(), static_cast<DWORD>(line.size()), &put, nullptr);
}

std::string ClientProcess::Send(const std::string& command, DWORD timeoutMs) {
  if (!Post(command)) return "";
  return ReadLine(timeoutMs);
}

std::string ClientProcess::ReadLine(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    DWORD available = 0;
    // A failed peek means the pipe is broken, usually because the child exited, and gives "".
    if (!PeekNamedPipe(fromChild_, nullptr, 0, nullptr, &available, nullptr)) return "";
    if (available == 0) {
      // The unsigned difference stays correct across a GetTickCount wrap.
      if (GetTickCount() - start > timeoutMs) return "";
      Sleep(5);
      continue;
    }
    char buffer[512];
    DWORD got = 0;
    // This runs only when bytes are waiting, so ReadFile returns at once with at most 512 of them.
    if (!ReadFile(fromChild_, buffer, sizeof buffer, &got, nullptr)) return "";
    pending_.append(buffer, got);
  }
}

void ClientProcess::Kill() {
  if (process_) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
  }
  for (HANDLE* h : {&toChild_, &fromChild_})
    if (*h) CloseHandle(*h);
  // Resetting the handles turns a second Kill, for example the destructor's after an explicit one,
  // into nothing.
  process_ = toChild_ = fromChild_ = nullptr;
}
