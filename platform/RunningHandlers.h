// The message handlers of this module's windows that are running. A handler
// may run a loop that dispatches further messages, so they nest; whatever a
// handler may still use once its loop returns (its window object, the dialog
// it belongs to) is deleted only after the last of them has returned.
#pragma once

#include <functional>
#include <memory>

class RunningHandlers {
 public:
  // Held while a window of this module handles one message.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  static bool Any();
  // Runs release now when no handler runs, else once the last has returned.
  static void AfterHandlers(std::function<void()> release);
  template <class T>
  static void Delete(std::unique_ptr<T> object) {
    if (!object) return;
    T* raw = object.release();
    AfterHandlers([raw] { delete raw; });
  }

 private:
  static void RunWaiting();
};
