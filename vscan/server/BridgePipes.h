#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "BridgeFace.h"

// Serves the USB bridge face on the pipes that stand for the bridge device
// and its two bulk pipes (\\.\pipe\PV8630000, ...\PIPE01 read, ...\PIPE00
// write), in the message layout of DeviceContract. A few threads per pipe
// each listen on an instance and serve its connection; the model is reached
// under the server's scanner lock.
class BridgePipes {
 public:
  BridgePipes(BridgeFace& face, std::mutex& scanner) : face_(face), scanner_(scanner) {}

  // Creates the first instance of every pipe; false when they are taken.
  bool Listen(std::string& error);
  // Starts the listening threads.
  void Start();

 private:
  enum class Kind { kDevice, kRead, kWrite };
  struct Listener {
    std::string path;
    Kind kind;
    HANDLE first;
  };
  void Serve(HANDLE pipe, Kind kind);
  bool ServeControl(HANDLE pipe);
  bool ServeRead(HANDLE pipe);
  bool ServeWrite(HANDLE pipe);

  BridgeFace& face_;
  std::mutex& scanner_;
  std::vector<Listener> listeners_;
};
