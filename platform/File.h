// A file handle whose operations report the system error code by value
// (0 for success) instead of throwing.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

class File {
 public:
  enum Mode { kRead, kWrite, kCreate };

  // Whether a file (not a folder) is at path.
  static bool Exists(const std::string& path);

  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Close(); }

  DWORD Open(const std::string& path, Mode mode);
  // The count of bytes moved is stored in done.
  DWORD Read(void* buffer, size_t size, size_t& done);
  DWORD Write(const void* buffer, size_t size, size_t& done);
  DWORD Seek(long long offset, DWORD origin);
  DWORD Size(long long& size) const;
  void Close();
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
