/*
 * Resolves the log path once at construction; each Line opens, appends and closes the file, so
 * every line is on disk when Line returns.
 */
#include "StandInLog.h"

#include <windows.h>

#include <fstream>

StandInLog::StandInLog(std::string program) : program_(std::move(program)) {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("ZQ_STANDIN_LOG", path, MAX_PATH);
  // A value that fills the buffer is ignored, and the log falls back to the program's folder.
  if (n > 0 && n < MAX_PATH) {
    file_.assign(path, n);
    return;
  }
  n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  file_.assign(path, n);
  file_ = file_.substr(0, file_.find_last_of("\\/") + 1) + "standins.log";
}

void StandInLog::Line(const std::string& text) const {
  std::ofstream(file_, std::ios::app | std::ios::binary) << program_ << ": " << text << "\n";
}
