// The application object of a program or library: start-up and shut-down run
// from WinMain or DllMain. Work that may wait (the spooler, other processes)
// must not run under the loader lock: a library defers it to its first call.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

class Application {
 public:
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  virtual ~Application();

  static Application* Current() { return current_; }
  HINSTANCE Instance() const { return instance_; }

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }

  // From DllMain: start-up on process attach, shut-down on detach.
  BOOL OnDllMain(HINSTANCE instance, DWORD reason);
  // From WinMain: start-up, the message loop until WM_QUIT, shut-down.
  int Run(HINSTANCE instance);

  // Work kept out of the loader lock, run by the first RunDeferred.
  void Defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }
  void RunDeferred();

 private:
  static Application* current_;
  HINSTANCE instance_ = nullptr;
  bool started_ = false;
  std::vector<std::function<void()>> deferred_;
};
