/*
 * Implements the jobs' file operations over the Win32 file calls and File.
 */
#include "TempFolderFiles.h"

#include <windows.h>

#include "File.h"

std::string TempFolderFiles::TempFolder() {
  char folder[MAX_PATH + 1] = "";
  const DWORD n = GetTempPathA(MAX_PATH, folder);
  // GetTempPathA returns 0 on failure and the needed size when the buffer is too small, so both
  // give an empty folder. On success n excludes the terminating null and the path ends in a
  // backslash.
  return n == 0 || n > MAX_PATH ? std::string() : std::string(folder, n);
}

std::string TempFolderFiles::NewTempFile(const std::string& prefix) {
  const std::string folder = TempFolder();
  char name[MAX_PATH + 1] = "";
  // A unique value of 0 makes GetTempFileNameA choose the number and create the empty file, so the
  // name is taken when this returns.
  if (folder.empty() || !GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, name)) return "";
  return name;
}

bool TempFolderFiles::CreateNew(const std::string& path) {
  // CREATE_NEW fails when the path exists, so true means this call made the file.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool TempFolderFiles::Exists(const std::string& path) { return File::Exists(path); }

bool TempFolderFiles::Delete(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool TempFolderFiles::WriteText(const std::string& path, const std::string& text) {
  File file;
  size_t done = 0;
  // True only when the file opens for creation, the write returns 0 and every byte was written.
  return file.Open(path, File::kCreate) == 0 && file.Write(text.data(), text.size(), done) == 0 &&
         done == text.size();
}
