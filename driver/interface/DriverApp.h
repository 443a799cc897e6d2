// The driver library's application start and end, run by the library's
// entry point once the port library is bound and before it is freed.
#pragma once

#include <windows.h>

// The scanner port lock, the scanner interface and the scan session, in
// that order; false when one of them cannot start.
bool StartDriverApp(HMODULE module);
// The session's exit, then the lock closed and the scanner object deleted.
void StopDriverApp();
