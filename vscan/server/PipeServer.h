#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "ControlCommands.h"
#include "DeviceRequestHandler.h"

// Serves the device requests of every process on the port device pipes and
// the test hooks on the control pipe. Each connection has its own thread;
// the scanner takes one request at a time.
class PipeServer {
 public:
  PipeServer(DeviceRequestHandler& handler, ControlCommands& commands);

  // Creates the first instance of every pipe; false when another server
  // already owns them.
  bool Listen(std::string& error);
  // Serves until a "quit" arrives or Stop is called.
  void Run();
  void Stop() { SetEvent(quit_); }
  // Held while the scanner takes a request; other faces of the server share it.
  std::mutex& ScannerLock() { return scanner_; }

 private:
  struct Listener {
    std::string path;
    bool control;
    HANDLE first;
  };
  using Serve = void (PipeServer::*)(HANDLE pipe);
  struct Connection {
    PipeServer* server;
    Serve serve;
    HANDLE pipe;
  };
  void StartConnectionThread(Serve serve, HANDLE pipe);
  static DWORD WINAPI RunConnection(LPVOID context);
  void ServeDevice(HANDLE pipe);
  void ServeControl(HANDLE pipe);
  bool ServeOneRequest(HANDLE pipe, int user);

  DeviceRequestHandler& handler_;
  ControlCommands& commands_;
  std::mutex scanner_;
  std::vector<Listener> listeners_;
  HANDLE quit_;
};
