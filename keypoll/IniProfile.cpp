/*
 * Works out the INI path next to the module when constructed. Integers are read and written
 * through the Win32 private-profile calls on that path, and texts are loaded from the module's
 * string table.
 */
#include "IniProfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

IniProfile::IniProfile(HMODULE module) : module_(module) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  // When the name fills the whole buffer and may be cut short, the path is left empty.
  path_.assign(path, n < MAX_PATH ? n : 0);
  const size_t dot = path_.find_last_of('.');
  // For example, "dir\poll.dll" becomes "dir\poll.ini".
  if (dot != std::string::npos) path_ = path_.substr(0, dot + 1) + "ini";
}

// Read as text: the profile's own integer call gives no negative numbers.
int IniProfile::ReadInt(const std::string& section, const std::string& key, int def) {
  char text[32] = {};
  GetPrivateProfileStringA(section.c_str(), key.c_str(), "", text, sizeof text, path_.c_str());
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // A missing key yields "", which parses nothing, so def is returned. "12x" yields 12, and an
  // out-of-range number also returns def.
  if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) return def;
  return int(value);
}

void IniProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  WritePrivateProfileStringA(section.c_str(), key.c_str(), std::to_string(value).c_str(), path_.c_str());
}

std::string IniProfile::Text(int id) {
  char text[256] = {};
  const int n = LoadStringA(module_, UINT(id), text, sizeof text);
  // A missing string id makes LoadStringA return 0, which gives an empty string.
  return std::string(text, n > 0 ? size_t(n) : 0);
}
