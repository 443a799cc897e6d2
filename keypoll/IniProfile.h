// The key poller's INI file beside its module (the module's path with the
// part after its last '.' replaced by "ini") and its string table.
#pragma once

#include "PollProfile.h"

#include <windows.h>

class IniProfile : public PollProfile {
 public:
  explicit IniProfile(HMODULE module);

  int ReadInt(const std::string& section, const std::string& key, int def) override;
  void WriteInt(const std::string& section, const std::string& key, int value) override;
  std::string Text(int id) override;

  const std::string& Path() const { return path_; }

 private:
  HMODULE module_;
  std::string path_;
};
