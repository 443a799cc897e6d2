#pragma once

#include <string>

// Checks of the tools' path arguments, made before a tool starts a window, a
// scan or the virtual scanner: a run given a path that cannot serve fails at
// once instead of waiting for something that never comes. A failed check
// prints "TOOL: ARGUMENT "PATH": reason" to stderr and returns false.

// A page for the virtual scanner's glass: a file the scanner model reads.
bool CheckPageArgument(const char* tool, const char* argument, const std::string& path);
// An existing folder.
bool CheckFolderArgument(const char* tool, const char* argument, const std::string& path);
// A file to write, or the start of such files' names: its folder exists.
bool CheckOutputArgument(const char* tool, const char* argument, const std::string& path);
