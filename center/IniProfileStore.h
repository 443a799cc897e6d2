// The models' profile over an INI file.
#pragma once

#include "IniProfile.h"
#include "ProfileStore.h"

// Adapts the std::string interface of ProfileStore to IniProfile, which takes C strings, so each
// method forwards its section and key through c_str().
class IniProfileStore : public ProfileStore {
 public:
  explicit IniProfileStore(std::string path) : ini_(std::move(path)) {}
  const std::string& Path() const { return ini_.Path(); }

  // The default comes back when IniProfile finds no value for the section and key.
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const override {
    return ini_.GetInt(section.c_str(), key.c_str(), defaultValue);
  }
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const override {
    return ini_.GetString(section.c_str(), key.c_str(), defaultValue.c_str());
  }
  void WriteInt(const std::string& section, const std::string& key, int value) override {
    ini_.WriteInt(section.c_str(), key.c_str(), value);
  }
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
    // Only the section and key are converted; the value is passed to IniProfile as a std::string.
    ini_.WriteString(section.c_str(), key.c_str(), value);
  }

 private:
  // Owns the INI access for as long as this store lives.
  IniProfile ini_;
};
