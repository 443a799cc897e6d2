/*
 * Copies a window's client area into a bottom-up 24-bit DIB section and writes it as a BMP file.
 * Settle first drains pending messages so the window has painted. Every GDI object made here is
 * released before the function returns, whether or not the write succeeded.
 */
#include "WindowPicture.h"

#include <cstdio>

#include "MessagePump.h"

namespace {

// Pumps pending messages twenty times with 5 ms sleeps, about 100 ms in all, so queued paints land
// before the copy.
void Settle() {
  for (int i = 0; i < 20; ++i) {
    PumpPending();
    Sleep(5);
  }
}

}  // namespace

bool SaveWindowPicture(HWND hwnd, const std::string& path) {
  Settle();
  UpdateWindow(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  const int width = client.right, height = client.bottom;
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HDC windowDc = GetDC(hwnd);
  const HDC memory = CreateCompatibleDC(windowDc);
  const HBITMAP bitmap =
      CreateDIBSection(windowDc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
  GdiFlush();
  // BMP rows are padded to four bytes: a width of 101 needs 303 bytes, which rounds up to 304.
  const DWORD stride = (3 * width + 3) / 4 * 4, size = stride * height;
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof header + size), 0, 0,
                        sizeof(BITMAPFILEHEADER) + sizeof header};
  header.biSizeImage = size;
  FILE* out = std::fopen(path.c_str(), "wb");
  const bool ok = out && std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1 &&
                  std::fwrite(bits, 1, size, out) == size;
  if (out) std::fclose(out);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, windowDc);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}
