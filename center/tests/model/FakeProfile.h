// An INI file in memory for the models' tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ProfileStore.h"

class FakeProfile : public ProfileStore {
 public:
  // Values are kept under "section/key"; writes holds "section/key=value" strings in call order.
  std::map<std::string, std::string> values;  // "section/key" -> text
  std::vector<std::string> writes;            // "section/key=value" in order

  // Set and Get serve test setup and checks only: Set does not add to writes, and Get returns an
  // empty string for a missing key.
  void Set(const std::string& section, const std::string& key, const std::string& value) {
    values[section + "/" + key] = value;
  }
  std::string Get(const std::string& section, const std::string& key) const {
    auto it = values.find(section + "/" + key);
    return it == values.end() ? "" : it->second;
  }
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const override {
    auto it = values.find(section + "/" + key);
    // The stored text is parsed with std::stoi, so it must begin with a number such as "-3"; a
    // missing key gives the default.
    return it == values.end() ? defaultValue : std::stoi(it->second);
  }
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const override {
    auto it = values.find(section + "/" + key);
    return it == values.end() ? defaultValue : it->second;
  }
  void WriteInt(const std::string& section, const std::string& key, int value) override {
    // Integers go through WriteString, so they are stored and recorded as decimal text.
    WriteString(section, key, std::to_string(value));
  }
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
    values[section + "/" + key] = value;
    writes.push_back(section + "/" + key + "=" + value);
  }
};
