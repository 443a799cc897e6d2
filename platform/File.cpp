/*
 * Wraps a Win32 file handle. Open picks the access and creation rule from the mode. Read, Write,
 * Seek and Size return ERROR_SUCCESS or the system error instead of throwing. Read and Write loop
 * in chunks of at most 1 GiB because the system calls take a 32-bit count.
 */
#include "File.h"

#include <algorithm>

namespace {

DWORD Result(BOOL ok) { return ok ? ERROR_SUCCESS : GetLastError(); }

// ReadFile and WriteFile move at most this much per call.
constexpr size_t kChunk = 1u << 30;

}  // namespace

DWORD File::Open(const std::string& path, Mode mode) {
  Close();
  const DWORD access = mode == kRead ? GENERIC_READ : GENERIC_WRITE;
  // kRead opens only an existing file, kWrite opens or creates one and keeps its contents, and
  // kCreate always starts the file empty.
  const DWORD disposition = mode == kRead ? OPEN_EXISTING : mode == kWrite ? OPEN_ALWAYS : CREATE_ALWAYS;
  handle_ = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return IsOpen() ? ERROR_SUCCESS : GetLastError();
}

// done counts the bytes already read, so it is valid even when an error is returned midway.
DWORD File::Read(void* buffer, size_t size, size_t& done) {
  done = 0;
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  while (done < size) {
    DWORD moved = 0;
    const DWORD part = static_cast<DWORD>(std::min(size - done, kChunk));
    if (!ReadFile(handle_, static_cast<char*>(buffer) + done, part, &moved, nullptr)) return GetLastError();
    // Zero bytes read means end of file, so success can come with done below size.
    if (moved == 0) break;
    done += moved;
  }
  return ERROR_SUCCESS;
}

DWORD File::Write(const void* buffer, size_t size, size_t& done) {
  done = 0;
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  while (done < size) {
    DWORD moved = 0;
    const DWORD part = static_cast<DWORD>(std::min(size - done, kChunk));
    if (!WriteFile(handle_, static_cast<const char*>(buffer) + done, part, &moved, nullptr)) return GetLastError();
    done += moved;
  }
  return ERROR_SUCCESS;
}

DWORD File::Seek(long long offset, DWORD origin) {
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  return Result(SetFilePointerEx(handle_, distance, nullptr, origin));
}

DWORD File::Size(long long& size) const {
  size = 0;
  if (!IsOpen()) return ERROR_INVALID_HANDLE;
  LARGE_INTEGER value;
  const DWORD error = Result(GetFileSizeEx(handle_, &value));
  if (error == ERROR_SUCCESS) size = value.QuadPart;
  return error;
}

void File::Close() {
  if (IsOpen()) CloseHandle(handle_);
  // Resetting the handle makes Close safe to repeat, as the destructor does.
  handle_ = INVALID_HANDLE_VALUE;
}

bool File::Exists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A folder at path counts as no file.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
