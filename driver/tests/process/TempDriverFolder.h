#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A fresh folder holding copies of build outputs, so that a test loads its
// own instance of ZqDrv32.dll (and with it the port library beside it) at a
// moment of its choosing, whatever this program loaded at its start.
class TempDriverFolder {
 public:
  explicit TempDriverFolder(const std::vector<std::string>& files) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    static int count = 0;
    path_ = std::string(temp) + "zqdrv" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++count) + "\\";
    CreateDirectoryA(path_.c_str(), nullptr);
    for (const std::string& file : files) CopyFileA((BinFolder() + file).c_str(), (path_ + file).c_str(), FALSE);
  }
  ~TempDriverFolder() {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path_ + "*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileA((path_ + data.cFileName).c_str());
      while (FindNextFileA(find, &data));
      FindClose(find);
    }
    RemoveDirectoryA(path_.c_str());
  }
  TempDriverFolder(const TempDriverFolder&) = delete;
  TempDriverFolder& operator=(const TempDriverFolder&) = delete;

  std::string operator/(const std::string& file) const { return path_ + file; }

  static std::string BinFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.erase(dir.find_last_of("\\/") + 1);
  }

 private:
  std::string path_;
};
