/*
 * Implements system file access with Win32 calls, File and IniProfile. Reads report failure as an
 * empty string, nullopt or false, and the INI writes report nothing.
 */
#include "Win32Files.h"

#include <windows.h>

#include "File.h"
#include "IniProfile.h"

std::string Win32Files::WindowsFolder() {
  char folder[MAX_PATH + 1] = "";
  const UINT n = GetWindowsDirectoryA(folder, MAX_PATH);
  // GetWindowsDirectoryA returns 0 on failure and the needed size when the buffer is short, so
  // only 1 to MAX_PATH gives a path.
  return n > 0 && n <= MAX_PATH ? std::string(folder, n) : std::string();
}

bool Win32Files::FileExists(const std::string& path) { return File::Exists(path); }

std::optional<uint64_t> Win32Files::FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  // The two 32-bit halves are combined: high 1 and low 16 give 4294967312.
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool Win32Files::WriteByteAt(const std::string& path, uint64_t offset, uint8_t value) {
  // OPEN_EXISTING never creates the file, and FILE_SHARE_READ lets other handles read but not
  // write while this one is open.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{}, at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  DWORD written = 0;
  // The size check comes before the seek: a 10-byte file accepts offsets 0 to 9, and offset 10
  // returns false.
  const bool done = GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) > offset &&
                    SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && WriteFile(file, &value, 1, &written, nullptr) &&
                    written == 1;
  CloseHandle(file);
  return done;
}

std::string Win32Files::ReadIni(const std::string& path, const std::string& section, const std::string& key,
                                size_t maxLength) {
  // The value read is cut to maxLength characters.
  return IniProfile(path).GetString(section.c_str(), key.c_str(), "").substr(0, maxLength);
}

void Win32Files::WriteIni(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& value) {
  IniProfile(path).WriteString(section.c_str(), key.c_str(), value);
}

void Win32Files::WriteSystemIni(const std::string& section, const std::string& key, const std::string& value) {
  // With no file name given, WriteProfileStringA writes to the system's win.ini.
  WriteProfileStringA(section.c_str(), key.c_str(), value.c_str());
}
