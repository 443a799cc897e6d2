/*
 * Runs an Application's start-up and shut-down either from DllMain or around a WinMain message
 * loop. The last object constructed is kept for Current.
 */
#include "Application.h"

Application* Application::current_ = nullptr;

Application::Application() { current_ = this; }

Application::~Application() {
  if (current_ == this) current_ = nullptr;
}

BOOL Application::OnDllMain(HINSTANCE instance, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    instance_ = instance;
    started_ = InitInstance();
    // A failed InitInstance still gets ExitInstance, and returning FALSE fails the load.
    if (!started_) ExitInstance();
    return started_ ? TRUE : FALSE;
  }
  // started_ lets detach run ExitInstance only after a successful attach.
  if (reason == DLL_PROCESS_DETACH && started_) {
    started_ = false;
    ExitInstance();
  }
  return TRUE;
}

int Application::Run(HINSTANCE instance) {
  instance_ = instance;
  int result = 0;
  if (InitInstance()) {
    RunDeferred();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    result = static_cast<int>(message.wParam);
  }
  const int exitResult = ExitInstance();
  return result != 0 ? result : exitResult;
}

void Application::RunDeferred() {
  std::vector<std::function<void()>> work;
  // Swapping first lets a step call Defer without disturbing the loop; that work waits for the
  // next RunDeferred.
  work.swap(deferred_);
  for (auto& step : work) step();
}
