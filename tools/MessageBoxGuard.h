// Answers the message boxes of this process from a thread of its own, so a
// program run by a test never waits on one: each box's text is printed to
// the error output and the box is closed with its first button. A box is a
// shown dialog window with a message text or an OK button that is none of
// the program's own dialogs, which are known by a control or by their title.
#pragma once

#include <windows.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

class MessageBoxGuard {
 public:
  // Windows with one of these control ids or titles are the program's own
  // dialogs.
  explicit MessageBoxGuard(std::vector<int> ownDialogControls, std::vector<std::string> ownDialogTitles = {});
  ~MessageBoxGuard();
  MessageBoxGuard(const MessageBoxGuard&) = delete;
  MessageBoxGuard& operator=(const MessageBoxGuard&) = delete;

  int Answered() const { return answered_; }
  // While held, boxes stay open: the program works inside one's loop first.
  void Hold(bool hold) { held_ = hold; }

 private:
  static BOOL CALLBACK Visit(HWND window, LPARAM self);
  void Run();
  void Answer(HWND window);

  std::vector<int> ownDialogControls_;
  std::vector<std::string> ownDialogTitles_;
  std::set<HWND> seen_;
  std::atomic<int> answered_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> held_{false};
  std::thread thread_;
};
