/*
 * Helpers for tests that run ZqCenter.exe as its own process: finding the test program's folder,
 * starting the center from it, reading files whole, polling for a condition, and finding or
 * answering the center's windows. Both window searches walk the top-level windows with
 * EnumWindows, match the process id of the given handle and share one DialogSearch record.
 * AnswerOtherDialogs finds the main dialog first so that it can skip it.
 */
#include "CenterProcessKit.h"

#include <fstream>
#include <string>
#include <iterator>

namespace {

constexpr int kKeyButton0 = 1004;

struct DialogSearch {
  DWORD pid;
  HWND found;
  int command;
};

// Returns FALSE, which stops EnumWindows, on the first window of the process that has key button
// 1004 as a child.
BOOL CALLBACK FindMainDialog(HWND hwnd, LPARAM data) {
  auto* s = reinterpret_cast<DialogSearch*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != s->pid || !GetDlgItem(hwnd, kKeyButton0)) return TRUE;
  s->found = hwnd;
  return FALSE;
}

// Answers every visible dialog of the process but the main one.
BOOL CALLBACK AnswerDialog(HWND hwnd, LPARAM data) {
  auto* s = reinterpret_cast<DialogSearch*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char className[16] = "";
  GetClassNameA(hwnd, className, sizeof className);
  // Only visible standard dialogs, class #32770, receive the command, and it carries no control
  // handle.
  if (pid == s->pid && hwnd != s->found && IsWindowVisible(hwnd) && std::string(className) == "#32770")
    PostMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(s->command), 0);
  return TRUE;
}

}  // namespace

std::string BinFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  // The trailing separator is kept so that file names can be appended directly.
  return dir.erase(dir.find_last_of("\\/") + 1);
}

HANDLE StartCenter() {
  std::string command = "\"" + BinFolder() + "ZqCenter.exe\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessA may write into the command line, so it is given the string's own buffer.
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  return info.hProcess;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WaitFor(const std::function<bool()>& done, DWORD deadlineMs) {
  const ULONGLONG end = GetTickCount64() + deadlineMs;
  while (!done()) {
    if (GetTickCount64() >= end) return false;
    Sleep(50);
  }
  return true;
}

HWND MainDialog(HANDLE process) {
  DialogSearch search{GetProcessId(process), nullptr, 0};
  EnumWindows(FindMainDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void AnswerOtherDialogs(HANDLE process, int command) {
  DialogSearch search{GetProcessId(process), MainDialog(process), command};
  EnumWindows(AnswerDialog, reinterpret_cast<LPARAM>(&search));
}
