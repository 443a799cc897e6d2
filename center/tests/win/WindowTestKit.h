// Helpers of the control center's window tests: a scratch folder of the
// test process, letting windows settle and reading a pixel of a window.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "MessagePump.h"

// <temp>\<stem><process id>, created.
inline std::filesystem::path ScratchFolder(const std::string& stem) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::filesystem::path folder = std::filesystem::path(temp) / (stem + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Dispatches what the windows have queued for about 100 ms.
inline void Settle() {
  for (int i = 0; i < 20; ++i) {
    PumpPending();
    Sleep(5);
  }
}

// The pixel at (x, y) of the window's client area after it repainted.
inline COLORREF Probe(HWND hwnd, int x, int y) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const HDC dc = GetDC(hwnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}
