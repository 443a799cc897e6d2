#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Starts VirtualScanner.exe (from the directory of the running program) for a
// test and stops it again: plugging the scanner in and out. Start returns
// once every pipe of the server answers and a port library loaded in this
// process finds the scanner on its next request.
class VirtualScannerProcess {
 public:
  struct Options {
    std::string page;                // a 24-bit BMP to put on the glass
    std::vector<std::string> hooks;  // control commands run before serving
    DWORD readyTimeoutMs = 15000;
  };

  VirtualScannerProcess() = default;
  ~VirtualScannerProcess() { Stop(); }
  VirtualScannerProcess(const VirtualScannerProcess&) = delete;
  VirtualScannerProcess& operator=(const VirtualScannerProcess&) = delete;

  bool Start() { return Start(Options()); }
  bool Start(const Options& options);
  // Asks the server to quit, then ends it if it does not; true when it was running.
  bool Stop();
  bool Running() const;

  // Runs one test hook on the running server; its answer, empty when none.
  static std::string Control(const std::string& command);
  static std::string ServerPath();

 private:
  static bool PipesReady();
  static void WaitForLoadedPortLibrary();

  HANDLE process_ = nullptr;
};
