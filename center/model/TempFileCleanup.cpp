/*
 * Checks each path listed in section TempFile against the temporary folder before handing it to
 * the caller's delete function, and clears each key as it goes.
 */
#include "TempFileCleanup.h"

#include "CenterIni.h"
#include "TextCompare.h"

using namespace center_ini;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Strips every trailing separator, so "C:\Temp\" and "C:\Temp" compare equal.
std::string WithoutTrailingSeparators(std::string folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace

bool IsOwnTempFile(const std::string& path, const std::string& tempFolder) {
  const std::string folder = WithoutTrailingSeparators(tempFolder);
  const size_t slash = path.find_last_of("\\/");
  if (folder.empty() || slash == std::string::npos) return false;
  // The folder part must equal the temporary folder, ignoring case, so a file in a subfolder does
  // not match.
  if (!EqualNoCase(WithoutTrailingSeparators(path.substr(0, slash)), folder)) return false;
  const std::string name = path.substr(slash + 1);
  // The name needs at least 8 characters: the 3-letter prefix, at least one more character and the
  // 4-character extension. "zqv1.tmp" passes; "zqv.tmp" does not.
  if (name.size() < 8 || !EqualNoCase(name.substr(0, 3), "zqv")) return false;
  const std::string extension = name.substr(name.size() - 4);
  if (!EqualNoCase(extension, ".tmp") && !EqualNoCase(extension, ".bmp")) return false;
  // A ".." anywhere in the name, or at the start of any path component, refuses the path.
  return name.find("..") == std::string::npos && path.find("\\..") == std::string::npos &&
         path.find("/..") == std::string::npos;
}

int DeleteTempFiles(ProfileStore& profile, const std::string& tempFolder,
                    const std::function<bool(const std::string&)>& deleteFile) {
  int deleted = 0;
  for (int i = 0;; ++i) {
    const std::string key = kTemp + std::to_string(i);
    const std::string path = profile.GetString(kTempFile, key, "");
    // The first empty key ends the list, so keys after a gap are not read.
    if (path.empty()) break;
    if (IsOwnTempFile(path, tempFolder) && deleteFile(path)) ++deleted;
    // The key is emptied whether or not the file was accepted or deleted, so each listed path is
    // tried only once.
    profile.WriteString(kTempFile, key, "");
  }
  return deleted;
}
