/*
 * Keeps the last kKeptLines trace lines in memory, appends each line to the file named by
 * ZQ_CENTER_TRACE when that is set, and hands it to the listener.
 */
#include "CenterTrace.h"

#include <windows.h>

#include <fstream>

CenterTrace::CenterTrace() {
  char path[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("ZQ_CENTER_TRACE", path, MAX_PATH);
  // A variable that is unset, or too long for MAX_PATH, leaves file tracing off.
  if (n > 0 && n < MAX_PATH) file_.assign(path, n);
}

void CenterTrace::Line(const std::string& text) {
  if (lines_.size() == kKeptLines) lines_.erase(lines_.begin());
  lines_.push_back(text);
  if (!file_.empty()) std::ofstream(file_, std::ios::app | std::ios::binary) << text;
  if (listener_) listener_(text);
}
