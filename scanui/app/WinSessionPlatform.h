// The system as the scan user-interface functions use it: tick count,
// message queue, wait cursor, the outside string library and the boxes.
#pragma once

#include "SessionPlatform.h"

class WinSessionPlatform : public SessionPlatform {
 public:
  uint32_t TickCount() override;
  void PumpMessages() override;
  void WaitForInput(uint32_t ms) override;
  void ShowWaitCursor(bool on) override;
  std::string LoadText(int id) override;
  bool IsGermanVersion() override;
  void ShowErrorBox(const std::string& text) override;
  void ShowMessageDialog(const std::string& text) override;

 private:
  void* previousCursor_ = nullptr;
  int waitDepth_ = 0;
};
