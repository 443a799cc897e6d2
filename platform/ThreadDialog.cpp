/*
 * Enumerates a thread's top-level windows and returns the first visible one that a predicate
 * accepts, passing a WindowSearch through the callback's LPARAM.
 */
#include "ThreadDialog.h"

#include <cstring>
#include <functional>

namespace {

struct WindowSearch {
  std::function<bool(HWND)> matches;
  HWND found;
};

BOOL CALLBACK TakeWindow(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  if (!IsWindowVisible(hwnd) || !search->matches(hwnd)) return TRUE;
  search->found = hwnd;
  // FALSE stops the enumeration at the first match; found stays null when nothing matches.
  return FALSE;
}

HWND FindThreadWindowWhere(DWORD thread, std::function<bool(HWND)> matches) {
  WindowSearch search{std::move(matches), nullptr};
  EnumThreadWindows(thread, TakeWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HWND FindThreadDialog(DWORD thread, int id) {
  // GetDlgItem looks only at the direct children of each window.
  return FindThreadWindowWhere(thread, [id](HWND hwnd) { return GetDlgItem(hwnd, id) != nullptr; });
}

HWND FindThreadWindow(DWORD thread, const char* className) {
  return FindThreadWindowWhere(thread, [className](HWND hwnd) {
    char name[64] = "";
    return GetClassNameA(hwnd, name, sizeof name) && !std::strcmp(name, className);
  });
}
