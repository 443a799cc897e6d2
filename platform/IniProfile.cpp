/*
 * Reads and writes one INI file through the Win32 private-profile calls. Numbers are written in
 * decimal, and strings are read back at any length.
 */
#include "IniProfile.h"

#include <windows.h>

#include <vector>

int IniProfile::GetInt(const char* section, const char* key, int defaultValue) const {
  // The UINT result is cast back to int so that negative values come back negative.
  return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, path_.c_str()));
}

std::string IniProfile::GetString(const char* section, const char* key, const char* defaultValue) const {
  // A value that fills the buffer to its last character may have been cut: grow and read again.
  for (DWORD size = 256;; size *= 2) {
    std::vector<char> buffer(size);
    const DWORD length = GetPrivateProfileStringA(section, key, defaultValue, buffer.data(), size, path_.c_str());
    // A cut value comes back as size - 1 characters, so only a shorter result is surely whole; a
    // 255-character result from 256 is read again with 512.
    if (length + 1 < size) return std::string(buffer.data(), length);
  }
}

bool IniProfile::WriteString(const char* section, const char* key, const std::string& value) const {
  return WritePrivateProfileStringA(section, key, value.c_str(), path_.c_str()) != FALSE;
}

bool IniProfile::WriteInt(const char* section, const char* key, int value) const {
  return WriteString(section, key, std::to_string(value));
}
