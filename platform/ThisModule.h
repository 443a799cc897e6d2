// The module handle of the library or program this code is linked into.
#pragma once

#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

inline HMODULE ThisModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }
