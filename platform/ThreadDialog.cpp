#include "ThreadDialog.h"

namespace {

struct DialogSearch {
  int id;
  HWND found;
};

BOOL CALLBACK TakeDialog(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  if (!IsWindowVisible(hwnd) || !GetDlgItem(hwnd, search->id)) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

HWND FindThreadDialog(DWORD thread, int id) {
  DialogSearch search{id, nullptr};
  EnumThreadWindows(thread, TakeDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
