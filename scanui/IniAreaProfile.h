// The scan-area store's profile on an INI file.
#pragma once

#include "IniProfile.h"
#include "ScanAreaStore.h"

// Forwards AreaProfile calls to the INI profile with the key passed as a C string; a missing
// string reads as empty.
class IniAreaProfile : public AreaProfile {
 public:
  explicit IniAreaProfile(const IniProfile& profile) : profile_(profile) {}

  int GetInt(const char* section, const std::string& key, int defaultValue) override {
    return profile_.GetInt(section, key.c_str(), defaultValue);
  }
  std::string GetString(const char* section, const std::string& key) override {
    return profile_.GetString(section, key.c_str(), "");
  }
  void WriteInt(const char* section, const std::string& key, int value) override {
    profile_.WriteInt(section, key.c_str(), value);
  }
  void WriteString(const char* section, const std::string& key, const std::string& value) override {
    profile_.WriteString(section, key.c_str(), value);
  }

 private:
  // Only a reference is held, so the IniProfile must outlive this object.
  const IniProfile& profile_;
};
