/*
 * Checks a tool's path arguments and reports problems. Each check returns true on success;
 * otherwise Refuse prints the tool, the argument, the quoted path and a reason to stderr and
 * returns false, which lets each check end in "ok || Refuse(...)". A page argument must name a
 * file, open, and parse through PageImage::LoadBmp, which supplies the reason on failure.
 */
#include "ArgumentChecks.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "PageImage.h"

namespace {

// Always returns false, so a failed check's result is whatever Refuse returns.
bool Refuse(const char* tool, const char* argument, const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "%s: %s \"%s\": %s\n", tool, argument, path.c_str(), reason.c_str());
  return false;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, including the directory bit, so it must be ruled
  // out before the bit is tested.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool CheckPageArgument(const char* tool, const char* argument, const std::string& path) {
  if (path.empty()) return Refuse(tool, argument, path, "no file named");
  if (IsFolder(path)) return Refuse(tool, argument, path, "a folder, not a page");
  std::ifstream file(path, std::ios::binary);
  if (!file) return Refuse(tool, argument, path, "cannot be opened");
  // The whole file is read into memory before LoadBmp parses it.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  PageImage page;
  std::string reason;
  return page.LoadBmp(bytes, reason) || Refuse(tool, argument, path, reason);
}

bool CheckFolderArgument(const char* tool, const char* argument, const std::string& path) {
  if (path.empty()) return Refuse(tool, argument, path, "no folder named");
  return IsFolder(path) || Refuse(tool, argument, path, "no such folder");
}

bool CheckOutputArgument(const char* tool, const char* argument, const std::string& path) {
  if (path.empty()) return Refuse(tool, argument, path, "no file named");
  const size_t slash = path.find_last_of("\\/");
  // A bare name such as "out.bmp" is accepted without any folder test.
  if (slash == std::string::npos) return true;  // the current folder
  // The trailing separator is kept, so "C:\scans\page.bmp" tests "C:\scans\", and "C:\x" tests
  // "C:\".
  const std::string folder = path.substr(0, slash + 1);
  return IsFolder(folder) || Refuse(tool, argument, path, "its folder does not exist");
}
