// The trace lines of the key polling and of key presses. They feed the debug
// dialog; when the environment variable ZQ_CENTER_TRACE names a file, each
// line is also appended there (how tests watch a running control center).
#pragma once

#include <functional>
#include <string>
#include <vector>

class CenterTrace {
 public:
  CenterTrace();
  void Line(const std::string& text);
  const std::vector<std::string>& Lines() const { return lines_; }
  // Where each line also goes (the debug dialog's event list); empty for none.
  void SetListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

 private:
  static constexpr size_t kKeptLines = 200;
  std::string file_;
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> listener_;
};
