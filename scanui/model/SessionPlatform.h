// What the scan user-interface functions take from the system: the tick
// count, the thread's message queue, the wait cursor, the outside string
// library and the two ways an error reaches the user. The library fills it
// with the Windows calls; tests record and run a simulated clock.
#pragma once

#include <cstdint>
#include <string>

class SessionPlatform {
 public:
  virtual ~SessionPlatform() = default;
  // Milliseconds, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  // Dispatches every waiting message of the thread.
  virtual void PumpMessages() = 0;
  // Returns when a message arrives or ms milliseconds have passed.
  virtual void WaitForInput(uint32_t ms) = 0;
  virtual void ShowWaitCursor(bool on) = 0;
  virtual std::string LoadText(int id) = 0;
  virtual bool IsGermanVersion() = 0;
  // A system message box without owner, captioned with the product title,
  // exclamation icon and OK; returns when the user closed it.
  virtual void ShowErrorBox(const std::string& text) = 0;
  // The modal message dialog of the interface (dialog 523).
  virtual void ShowMessageDialog(const std::string& text) = 0;
};
