// Texts of a module's string table.
#pragma once

#include <windows.h>

#include <string>

// The text of the string-table entry, in the process's ANSI code page; empty
// when the module has no such string.
std::string LoadResourceText(HMODULE module, unsigned id);
