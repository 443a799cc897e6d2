// Writes pictures of the control center's main dialog into a folder:
// CenterScreens.exe <folder>. The dialog in both layouts and in the polling
// states, the lamp states of the status bar as
// 24-bit BMP files of the windows.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "CControlCenterDlg.h"
#include "MessagePump.h"

namespace {

struct QuietPoll : PollPort {
  int EnablePoll(bool on) override { return on ? 3 : 2; }
  void PollEnd() override {}
  void Beep(int, int) override {}
};

void Settle() {
  for (int i = 0; i < 20; ++i) {
    PumpPending();
    Sleep(5);
  }
}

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
  GdiFlush();
  const DWORD size = (3 * width + 3) / 4 * 4 * height;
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
    SaveWindow(dialog.Handle(), folder + "\\center-" + look + "-" + s.name + ".bmp", true);
  }
  dialog.Controller().SetPolling(true);
  dialog.Controller().OnPollStatus(5, 0);
  SaveWindow(dialog.Handle(), folder + "\\center-" + look + "-port-refused.bmp", true);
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
  std::ofstream(profile) << "[ControlCenter]\nShowVersion=1\nVersionPos=1\nNumOfVersionDigit=3\n";
  QuietPoll poll;
  ShootDialog(folder, profile, true, poll);
  ShootDialog(folder, profile, false, poll);
  DeleteFileA(profile.c_str());
  return 0;
}
