// The profile (INI file) that the control center's models read and write:
// the program's own INI file or scanui.ini, by section and key name.
#pragma once

#include <string>

class ProfileStore {
 public:
  virtual ~ProfileStore() = default;
  virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const = 0;
  virtual void WriteInt(const std::string& section, const std::string& key, int value) = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
};
