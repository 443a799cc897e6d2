// The trace lines of the key polling and of key presses. They feed the debug
// dialog; when the environment variable ZQ_CENTER_TRACE names a file, each
// line is also appended there (how tests watch a running control center).
#pragma once

#include <string>
#include <vector>

class CenterTrace {
 public:
  CenterTrace();
  void Line(const std::string& text);
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  static constexpr size_t kKeptLines = 200;
  std::string file_;
  std::vector<std::string> lines_;
};
