// Finding a program's dialog among the windows of the thread that runs it.
#pragma once

#include <windows.h>

// A shown top-level window of `thread` that has a control `id`; null when
// there is none.
HWND FindThreadDialog(DWORD thread, int id);
