// What a key detector reaches of the polling service: the scanner, the INI
// file, the caller's messages, the debug window while it exists, and the
// connection mode of the last successful connection.
#pragma once

#include "PollDebugSink.h"
#include "PollMessenger.h"
#include "PollProfile.h"
#include "PollScanner.h"

#include <cstdint>
#include <string>

struct DetectorContext {
  PollScanner& scanner;
  PollProfile& profile;
  PollMessenger& messenger;
  PollDebugSink* debug = nullptr;
  int16_t connectionMode = 0;

  void Pane(int pane, const std::string& text) const {
    if (debug) debug->Pane(pane, text);
  }
  void PostStatus(int status, int lParam) const { messenger.Post(PollMessage::Status, status, lParam); }
  // SPP and LPT: the port would serve the scanner better in EPP.
  bool OnSlowPort() const { return connectionMode == 2 || connectionMode == 3; }
};
