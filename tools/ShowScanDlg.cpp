// ShowScanDlg.exe [--page PAGE.bmp] [--look standard|skinned] [--script FOLDER]
//   runs the scan dialog of zqui32.dll on its own (EXE_ShowScanDlg). With a
//   page the virtual scanner is plugged in with that page on its glass. The
//   look is written to zqoem.ini beside the library before it is loaded.
//   With a script folder a second thread works the dialog as a user would:
//   it pictures the dialog, opens each popup menu, previews, marks one more
//   scan area, scans every area into scanbmp<n>.bmp in the current folder (pictured while the
//   progress window shows), opens the About box, and closes the dialog; the
//   pictures go into the folder as BMP files, and what it saw is printed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ArgumentChecks.h"
#include "MessageBoxGuard.h"
#include "ScanControlStates.h"
#include "ThreadDialog.h"
#include "VirtualScannerProcess.h"
#include "WindowPicture.h"

namespace {

using namespace scan_ids;

// The scan dialog's progress window, which takes the preview's place while
// a scan runs.
constexpr int kProgressWindow = 1047;
constexpr unsigned kMenus[] = {kScanMode, kResolution, kPaper, kQuality, kSavedSettings};

struct Script {
  DWORD dialogThread = 0;
  std::string folder, look;
  bool connected = false;
  int failures = 0;
};

template <class Condition>
bool WaitFor(Condition done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > milliseconds) return false;
    Sleep(20);
  }
  return true;
}

void Shoot(Script& script, HWND hwnd, const std::string& name) {
  if (!SaveWindowPicture(hwnd, script.folder + "\\" + name + ".bmp")) ++script.failures;
}

// Probes of the window's client area, every `step` pixels from (left, top)
// to the client's edges less `margin`: how many were taken and how many
// matched.
template <class Matches>
int MatchingPixels(HWND hwnd, int left, int top, int step, int margin, int& total, Matches matches) {
  RECT client;
  GetClientRect(hwnd, &client);
  const HDC dc = GetDC(hwnd);
  int count = 0;
  total = 0;
  for (int y = top; y < client.bottom - margin; y += step)
    for (int x = left; x < client.right - margin; x += step, ++total) count += matches(GetPixel(dc, x, y)) ? 1 : 0;
  ReleaseDC(hwnd, dc);
  return count;
}

// Pixels of the window's client area that are not white.
int NonWhitePixels(HWND hwnd, int& total) {
  return MatchingPixels(hwnd, 2, 2, 4, 2, total, [](COLORREF pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF; });
}

// Pixels of the About box right of its rows' column (two thirds of its
// width) in the red of the rows' values: only the connection and model rows
// draw there in red.
int RowValuePixels(HWND about) {
  RECT client;
  GetClientRect(about, &client);
  int total = 0;
  return MatchingPixels(about, client.right * 2 / 3, 0, 1, 0, total, [](COLORREF pixel) {
    return GetRValue(pixel) >= 160 && GetGValue(pixel) <= 80 && GetBValue(pixel) <= 80;
  });
}

void CheckAboutBox(Script& script, HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, kAbout, 0);
  HWND about = nullptr;
  if (!WaitFor([&] { return (about = FindThreadDialog(script.dialogThread, IDOK)) && about != dialog; }, 10000)) {
    std::printf("the About box did not open\n");
    ++script.failures;
    return;
  }
  Sleep(500);
  Shoot(script, about, "about-" + script.look);
  std::printf("about: %d pixels of the rows' values\n", RowValuePixels(about));
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  if (!WaitFor([&] { return !IsWindow(about); }, 10000)) ++script.failures;
}

// Pictures the dialog again and again while the work runs and keeps the last
// picture taken with the work still running.
template <class Running>
void KeepLastPicture(Script& script, HWND dialog, const std::string& state, Running running) {
  const std::string picture = script.folder + "\\dialog-" + script.look + "-" + state + ".bmp";
  const std::string taking = picture + ".new";
  while (running()) {
    if (SaveWindowPicture(dialog, taking) && running())
      MoveFileExA(taking.c_str(), picture.c_str(), MOVEFILE_REPLACE_EXISTING);
    Sleep(20);
  }
  DeleteFileA(taking.c_str());
}

DWORD WINAPI Drive(void* argument) {
  Script& script = *static_cast<Script*>(argument);
  HWND dialog = nullptr;
  if (!WaitFor([&] { return (dialog = FindThreadDialog(script.dialogThread, kClose)) != nullptr; }, 60000)) {
    std::printf("the dialog did not open\n");
    ++script.failures;
    return 0;
  }
  Sleep(500);
  const std::string state = script.look + (script.connected ? "-connected" : "-not-connected");
  Shoot(script, dialog, "dialog-" + state);
  for (unsigned menu : kMenus) {
    if (!IsWindowEnabled(GetDlgItem(dialog, menu))) continue;
    PostMessageA(dialog, WM_COMMAND, menu, 0);
    HWND popup = nullptr;
    if (WaitFor([&] { return (popup = FindWindowA("#32768", nullptr)) && IsWindowVisible(popup); }, 3000))
      Shoot(script, popup, "menu-" + script.look + "-" + std::to_string(menu));
    PostMessageA(dialog, WM_CANCELMODE, 0, 0);
    WaitFor([] { const HWND open = FindWindowA("#32768", nullptr); return !open || !IsWindowVisible(open); }, 3000);
  }
  if (script.connected) {
    const HWND preview = GetDlgItem(dialog, kPreviewWindow);
    PostMessageA(dialog, WM_COMMAND, kPreview, 0);
    WaitFor([&] { return !IsWindowEnabled(GetDlgItem(dialog, kPreview)); }, 5000);
    KeepLastPicture(script, dialog, "previewing", [&] { return !IsWindowEnabled(GetDlgItem(dialog, kPreview)); });
    if (!WaitFor([&] { return IsWindowEnabled(GetDlgItem(dialog, kPreview)); }, 300000)) ++script.failures;
    Sleep(500);
    int total = 0;
    const int filled = NonWhitePixels(preview, total);
    std::printf("preview: %d of %d probes not white\n", filled, total);
    // A second scan area, marked with the toolbar's new-area button.
    SendMessageA(dialog, WM_COMMAND, kAddArea, 0);
    Shoot(script, dialog, "dialog-" + script.look + "-preview");
    PostMessageA(dialog, WM_COMMAND, kScan, 0);
    const auto scanning = [&] { return GetDlgItem(dialog, kProgressWindow) && IsWindowVisible(GetDlgItem(dialog, kStop)); };
    if (WaitFor(scanning, 20000)) KeepLastPicture(script, dialog, "scanning", scanning);
    if (!WaitFor([&] { return IsWindowEnabled(GetDlgItem(dialog, kScan)) && !GetDlgItem(dialog, kProgressWindow); }, 600000))
      ++script.failures;
    std::printf("scan: done\n");
    CheckAboutBox(script, dialog);
  }
  PostMessageA(dialog, WM_COMMAND, kClose, 0);
  return 0;
}

// The value of option NAME, "" when it is the last argument; null when absent.
const char* Argument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return i + 1 < argc ? argv[i + 1] : "";
  return nullptr;
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

// The edition's layout switch in zqoem.ini for this run only, put back after.
class LookSwitch {
 public:
  LookSwitch(std::string oemIni, bool skinned) : oemIni_(std::move(oemIni)) {
    had_ = GetPrivateProfileStringA(kSection, kKey, "\x01", previous_, sizeof previous_, oemIni_.c_str()) > 0 &&
           previous_[0] != '\x01';
    WritePrivateProfileStringA(kSection, kKey, skinned ? "0" : "1", oemIni_.c_str());
  }
  ~LookSwitch() { WritePrivateProfileStringA(kSection, kKey, had_ ? previous_ : nullptr, oemIni_.c_str()); }
  LookSwitch(const LookSwitch&) = delete;
  LookSwitch& operator=(const LookSwitch&) = delete;

 private:
  static constexpr char kSection[] = "OEM Setting", kKey[] = "Standard UI";
  std::string oemIni_;
  char previous_[16] = {};
  bool had_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // Lines in the order they happen, beside the message boxes' lines on the
  // error output.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const char* const pageArgument = Argument(argc, argv, "--page");
  const char* const scriptArgument = Argument(argc, argv, "--script");
  if ((pageArgument && !CheckPageArgument("ShowScanDlg", "--page", pageArgument)) ||
      (scriptArgument && !CheckFolderArgument("ShowScanDlg", "--script", scriptArgument)))
    return 2;
  const std::string page = pageArgument ? pageArgument : "";
  Script script;
  script.folder = scriptArgument ? scriptArgument : "";
  const char* const lookArgument = Argument(argc, argv, "--look");
  script.look = lookArgument && *lookArgument ? lookArgument : "standard";
  const LookSwitch look(ProgramFolder() + "zqoem.ini", script.look == "skinned");
  VirtualScannerProcess scanner;
  if (!page.empty()) {
    VirtualScannerProcess::Options options;
    options.page = page;
    if (!scanner.Start(options)) {
      std::fprintf(stderr, "ShowScanDlg: the virtual scanner did not start\n");
      return 1;
    }
    script.connected = true;
  }
  const HMODULE library = LoadLibraryA("zqui32.dll");
  using ShowScanDlg = void(__cdecl*)();
  const auto show =
      library ? reinterpret_cast<ShowScanDlg>(reinterpret_cast<void*>(GetProcAddress(library, "EXE_ShowScanDlg")))
              : nullptr;
  if (!show) {
    std::fprintf(stderr, "ShowScanDlg: zqui32.dll or its EXE_ShowScanDlg is missing\n");
    return 1;
  }
  HANDLE driver = nullptr;
  std::unique_ptr<MessageBoxGuard> guard;
  if (!script.folder.empty()) {
    script.dialogThread = GetCurrentThreadId();
    guard = std::make_unique<MessageBoxGuard>(std::vector<int>{kScan, kClose}, std::vector<std::string>{"About"});
    driver = CreateThread(nullptr, 0, Drive, &script, 0, nullptr);
  }
  show();
  if (driver) {
    WaitForSingleObject(driver, INFINITE);
    CloseHandle(driver);
  }
  // A message box answered for the script counts as a failure.
  if (guard) script.failures += guard->Answered();
  FreeLibrary(library);
  return script.failures == 0 ? 0 : 1;
}
