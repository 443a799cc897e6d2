// One section of one of the driver's INI files, read at the moment of use
// with no cache. Numbers are decimal integers with an optional sign; lists
// are numbers separated by blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An INI key and its default.
struct IntKey {
  const char* name;
  int fallback;
};
struct ListKey {
  const char* name;
  const char* fallback;
};

class ModelIni {
 public:
  // Lists are read as at most this many characters.
  static constexpr size_t kListChars = 127;

  ModelIni(const std::string& path, const std::string& section) : path_(path), section_(section) {}

  // The key's number; the fallback when the key is absent or holds no number.
  int Int(const char* key, int fallback) const;
  int Int(const IntKey& key) const { return Int(key.name, key.fallback); }

  // Reads up to count numbers of the key's list (or of the fallback text
  // when the key is absent) into out, each saturated to 16 bits. Entries
  // beyond the numbers found keep their value. Returns the numbers found.
  int Numbers(const char* key, const char* fallback, int16_t* out, int count, size_t maxChars = kListChars) const;
  int Numbers(const ListKey& key, int16_t* out, int count, size_t maxChars = kListChars) const {
    return Numbers(key.name, key.fallback, out, count, maxChars);
  }

  // The key's text, at most maxChars characters.
  std::string Text(const char* key, const char* fallback, size_t maxChars) const;

  // Writes the key; false when the file cannot be written.
  bool Write(const char* key, const char* text) const;
  bool WriteInt(const char* key, int value) const;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string section_;
};

// Parses up to count blank-separated numbers of text into out, saturated to
// 16 bits; stops at the first word that is not a number. Returns the count.
int ParseNumbers(const char* text, int16_t* out, int count);
