// Writes pictures of the control center's main dialog into a folder:
// CenterScreens.exe <folder>. The dialog in both layouts and in the polling
// states, the lamp states of the status bar, and the help viewer at the main
// dialog's and the settings dialog's topics, as 24-bit BMP files of the
// windows.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "CControlCenterDlg.h"
#include "CenterResources.h"
#include "HelpFile.h"
#include "MessagePump.h"
#include "ThreadDialog.h"

namespace {

// The poller returns 3 for on and 2 for off and otherwise does nothing, so the dialog runs without
// a scanner.
struct QuietPoll : PollPort {
  int EnablePoll(bool on) override { return on ? 3 : 2; }
  void PollEnd() override {}
  void Beep(int, int) override {}
};

// Pumps queued messages about twenty times, 5 ms apart, so windows finish painting before capture.
void Settle() {
  for (int i = 0; i < 20; ++i) {
    PumpPending();
    Sleep(5);
  }
}

// whole chooses the whole window, frame included, or only the client area. A positive height makes
// a bottom-up DIB, which is the row order of a BMP file, so the bits are written out unchanged.
bool SaveWindow(HWND hwnd, const std::string& path, bool whole) {
  Settle();
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT rect{};
  whole ? GetWindowRect(hwnd, &rect) : GetClientRect(hwnd, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HDC screen = whole ? GetWindowDC(hwnd) : GetDC(hwnd);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // GdiFlush makes sure the BitBlt has reached the section's bits before they are read.
  GdiFlush();
  // Each row is 3 bytes per pixel rounded up to 4 bytes; for example, a width of 101 gives 303
  // bytes, padded to 304.
  const DWORD size = (3 * width + 3) / 4 * 4 * height;
  // 0x4D42 is "BM" in little-endian order. The pixel offset is the two headers' sizes, 14 + 40 =
  // 54.
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof file + sizeof header + size), 0, 0,
                        static_cast<DWORD>(sizeof file + sizeof header)};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(static_cast<const char*>(bits), size);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, screen);
  return out.good();
}

void ShootDialog(const std::string& folder, const std::string& profile, bool plain, QuietPoll& poll) {
  CControlCenterDlg dialog(GetModuleHandleA(nullptr), profile, &poll);
  dialog.ForceLayout(plain);
  if (!dialog.CreateModeless(nullptr)) return;
  SetWindowPos(dialog.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  const std::string look = plain ? "plain" : "skinned";
  const struct {
    const char* name;
    int state;
  } states[] = {{"polling", 3}, {"polling-blink", -3}, {"no-scanner", 0}, {"port-in-use", 1},
                {"memory-full", 4}, {"polling-off", 2}};
  for (const auto& s : states) {
    if (s.state == -3) {
      dialog.Controller().OnBlinkTick();
    } else if (s.state == 2) {
      dialog.Controller().SetPolling(false);
    } else {
      dialog.Controller().OnPollStatus(s.state, 0);
    }
    // For example, this writes center-plain-no-scanner.bmp.
    SaveWindow(dialog.Handle(), folder + "\\center-" + look + "-" + s.name + ".bmp", true);
  }
  // Polling is switched back on first, so the port-refused picture starts from the polling state.
  dialog.Controller().SetPolling(true);
  dialog.Controller().OnPollStatus(5, 0);
  SaveWindow(dialog.Handle(), folder + "\\center-" + look + "-port-refused.bmp", true);
  DestroyWindow(dialog.Handle());
}

// Pictures the help viewer that a click on button id of dialog opened, and
// closes it.
void ShootHelp(HWND dialog, int id, const std::string& path) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  HWND viewer = nullptr;
  // Waits up to 60 × 50 ms, about three seconds, for the viewer to appear.
  for (int i = 0; i < 60 && !(viewer = HelpFile::ShownViewer()); ++i) PumpFor(50);
  if (!viewer) {
    std::fprintf(stderr, "no help viewer for %s\n", path.c_str());
    return;
  }
  SaveWindow(viewer, path, false);
  SendMessageA(viewer, WM_CLOSE, 0, 0);
}

// The settings dialog's help, from within its modal loop; then it is closed.
struct SettingsHelpShot {
  static inline std::string path;
  // This fires inside the settings dialog's modal loop, which the SendMessage in ShootHelpTopics
  // runs. It finds the sheet by its help button, pictures the help, then cancels the sheet so that
  // the send returns.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND sheet = FindThreadDialog(GetCurrentThreadId(), IDC_SETTINGS_HELP);
    if (!sheet) return;
    KillTimer(nullptr, id);
    ShootHelp(sheet, IDC_SETTINGS_HELP, path);
    SendMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
  }
};

void ShootHelpTopics(const std::string& folder, const std::string& profile, QuietPoll& poll) {
  CControlCenterDlg dialog(GetModuleHandleA(nullptr), profile, &poll);
  dialog.ForceLayout(true);
  if (!dialog.CreateModeless(nullptr)) return;
  SetWindowPos(dialog.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ShootHelp(dialog.Handle(), IDC_HELP_BUTTON, folder + "\\help-main-dialog.bmp");
  SettingsHelpShot::path = folder + "\\help-settings-dialog.bmp";
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &SettingsHelpShot::Tick);
  // This send blocks while the settings dialog is open; the timer closes it.
  SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDC_SETTINGS, BN_CLICKED), 0);
  KillTimer(nullptr, timer);
  DestroyWindow(dialog.Handle());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: CenterScreens <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string profile = folder + "\\ZqCenter.ini";
  // The profile turns on the version display, so the pictures show it.
  std::ofstream(profile) << "[ControlCenter]\nShowVersion=1\nVersionPos=1\nNumOfVersionDigit=3\n";
  QuietPoll poll;
  ShootDialog(folder, profile, true, poll);
  ShootDialog(folder, profile, false, poll);
  ShootHelpTopics(folder, profile, poll);
  DeleteFileA(profile.c_str());
  // The exit code is 0 even when a picture could not be taken; failures are only printed.
  return 0;
}
