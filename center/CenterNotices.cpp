/*
 * Passes trace lines on, adding one trailing newline when it is missing, and traces each warning
 * before showing it in a box.
 */
#include "CenterNotices.h"

#include <windows.h>

#include "NimboOem.h"

void CenterNotices::Trace(const std::string& line) {
  trace_.Line(!line.empty() && line.back() == '\n' ? line : line + "\n");
}

void CenterNotices::Warn(const std::string& text) {
  Trace("warning: " + text);
  MessageBoxA(nullptr, text.c_str(), NBOOEM_GetMainTitle(), MB_ICONWARNING | MB_OK);
}
