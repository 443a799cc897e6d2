// Finding a program's dialog, or another of its windows, among the windows
// of the thread that runs it.
#pragma once

#include <windows.h>

// A shown top-level window of `thread` that has a control `id`; null when
// there is none.
HWND FindThreadDialog(DWORD thread, int id);

// A shown top-level window of `thread` of the window class `className`;
// null when there is none.
HWND FindThreadWindow(DWORD thread, const char* className);
