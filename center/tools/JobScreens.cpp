// Writes pictures of the scan jobs' dialogs into a folder:
// center_job_screens.exe <folder>. The waiting dialog (133) while a job
// scans and the next-page dialog (131), as 24-bit BMP files.
#include <windows.h>

#include <cstdio>
#include <string>

#include "CNextPageDlg.h"
#include "CScanningDlg.h"
#include "NimboStr.h"
#include "WindowPicture.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: center_job_screens <folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "\\";
  const HINSTANCE resources = GetModuleHandleA(nullptr);
  CScanningDlg waiting(resources, NBOSTR_LoadString(18));
  CNextPageDlg nextPage(resources);
  bool ok = true;
  for (auto [dialog, name] : {std::pair<Dialog*, const char*>{&waiting, "center-waiting"},
                              std::pair<Dialog*, const char*>{&nextPage, "center-next-page"}}) {
    const HWND hwnd = dialog->CreateModeless(nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, SW_SHOW);
    ok = SaveWindowPicture(hwnd, folder + name + ".bmp") && ok;
    dialog->Close(0);
  }
  return ok ? 0 : 1;
}
