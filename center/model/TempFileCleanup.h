// The clean-up of the scan files that the last e-mail job listed in section
// TempFile: only the program's own temporary files are deleted.
#pragma once

#include <functional>
#include <string>

#include "ProfileStore.h"

// Whether path is one of the program's temporary scan files: a file named
// "zqv*.tmp" or "zqv*.bmp" right in the temporary folder.
bool IsOwnTempFile(const std::string& path, const std::string& tempFolder);

// Deletes the listed files that are the program's own and empties every
// listed key; returns the number of files deleted.
int DeleteTempFiles(ProfileStore& profile, const std::string& tempFolder,
                    const std::function<bool(const std::string&)>& deleteFile);
