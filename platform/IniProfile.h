// A private profile (INI) file: values of any length, numbers in decimal.
#pragma once

#include <string>

class IniProfile {
 public:
  explicit IniProfile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  int GetInt(const char* section, const char* key, int defaultValue) const;
  std::string GetString(const char* section, const char* key, const char* defaultValue) const;
  bool WriteString(const char* section, const char* key, const std::string& value) const;
  bool WriteInt(const char* section, const char* key, int value) const;

 private:
  std::string path_;
};
