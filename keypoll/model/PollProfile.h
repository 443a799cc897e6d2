// The key poller's INI file: integers by section and key name, and the
// library's texts by string-table id (PollTexts.h).
#pragma once

#include <string>

class PollProfile {
 public:
  virtual ~PollProfile() = default;
  // The value of section/key; def when the key is absent or not a number.
  virtual int ReadInt(const std::string& section, const std::string& key, int def) = 0;
  virtual void WriteInt(const std::string& section, const std::string& key, int value) = 0;
  virtual std::string Text(int id) = 0;
};
