// Puts the connected model's colour profile (the model key with ".icm")
// from the library's folder into the system colour folder when the copy
// there is missing or was created earlier.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class ProfileFileSystem {
 public:
  virtual ~ProfileFileSystem() = default;
  virtual bool DirectoryExists(const std::string& path) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  // The creation time of a file that opens for reading; none otherwise.
  virtual std::optional<uint64_t> CreationTime(const std::string& path) = 0;
  virtual bool CopyOver(const std::string& from, const std::string& to) = 0;
};

enum class ProfileInstall { kCopied, kUpToDate, kNoFolder, kNoSource, kUnreadable, kBadModelKey, kCopyFailed };

// A model key is a file name here: empty keys and keys with a path separator,
// a drive colon or ".." are refused.
bool IsSafeModelKey(const std::string& key);

// libraryFolder and systemFolder end without a backslash or with one.
ProfileInstall InstallColorProfile(ProfileFileSystem& files, const std::string& modelKey,
                                   const std::string& libraryFolder, const std::string& systemFolder);
