#pragma once

#include <windows.h>

#include <string>

// A PortClient.exe process driven through its standard input and output.
class ClientProcess {
 public:
  ClientProcess() = default;
  ~ClientProcess() { Kill(); }
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  bool Start(const std::string& dll);
  // Sends one command and returns its answer line ("" on time-out or exit).
  std::string Send(const std::string& command, DWORD timeoutMs = 30000);
  // Sends one command without waiting for the answer.
  bool Post(const std::string& command);
  void Kill();

 private:
  std::string ReadLine(DWORD timeoutMs);

  HANDLE process_ = nullptr;
  HANDLE toChild_ = nullptr;
  HANDLE fromChild_ = nullptr;
  std::string pending_;
};
