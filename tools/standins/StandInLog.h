// The log of a stand-in program: one line per thing it received, prefixed
// with the program's name, appended to the file that ZQ_STANDIN_LOG names
// (else standins.log beside the program).
#pragma once

#include <string>

class StandInLog {
 public:
  explicit StandInLog(std::string program);
  void Line(const std::string& text) const;
  // The log file's folder with its trailing separator.
  std::string Folder() const { return file_.substr(0, file_.find_last_of("\\/") + 1); }

 private:
  std::string program_, file_;
};
