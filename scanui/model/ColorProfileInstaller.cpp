/*
 * Copies the model's colour profile into the system colour folder when the copy there is missing
 * or older. The checks run in order: key, folder, source, readable creation times, then the copy.
 * Each failed check returns its own result, so the caller learns which step stopped it.
 */
#include "ColorProfileInstaller.h"

namespace {

std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

}  // namespace

bool IsSafeModelKey(const std::string& key) {
  // ".." is refused anywhere in the key, not only as a whole name, so "a..b" is refused too.
  return !key.empty() && key.find_first_of("\\/:") == std::string::npos && key.find("..") == std::string::npos;
}

ProfileInstall InstallColorProfile(ProfileFileSystem& files, const std::string& modelKey,
                                   const std::string& libraryFolder, const std::string& systemFolder) {
  if (!IsSafeModelKey(modelKey)) return ProfileInstall::kBadModelKey;
  const std::string colorFolder = Join(systemFolder, "color");
  const std::string name = modelKey + ".icm";
  const std::string source = Join(libraryFolder, name), target = Join(colorFolder, name);
  if (!files.DirectoryExists(colorFolder)) return ProfileInstall::kNoFolder;
  if (!files.FileExists(source)) return ProfileInstall::kNoSource;
  const std::optional<uint64_t> sourceTime = files.CreationTime(source);
  if (!sourceTime) return ProfileInstall::kUnreadable;
  if (files.FileExists(target)) {
    const std::optional<uint64_t> targetTime = files.CreationTime(target);
    if (!targetTime) return ProfileInstall::kUnreadable;
    // A target with an equal or later creation time counts as current; only a strictly older
    // target is replaced.
    if (*targetTime >= *sourceTime) return ProfileInstall::kUpToDate;
  }
  return files.CopyOver(source, target) ? ProfileInstall::kCopied : ProfileInstall::kCopyFailed;
}
