// What the polling debug window shows; the poller writes to it only while
// the window exists.
#pragma once

#include <cstdint>
#include <string>

class PollDebugSink {
 public:
  virtual ~PollDebugSink() = default;
  virtual void Pane(int pane, const std::string& text) = 0;
  // n samples of each line, drawn against fullScale.
  virtual void ShowLineStats(const uint8_t* reference, const uint8_t* scan, int n, int fullScale) = 0;
  virtual void ShowKeysGot(int count) = 0;
  virtual void ShowKeyPosted(int key) = 0;
};
