/*
 * Draws the detector's lines into an off-screen bitmap on each paint and shows a reading as the
 * mouse moves. Plot maps window pixels to samples using the current client size and the poll's
 * line length and key count. Painting and the reading both go through Plot, so the drawing follows
 * the window's size.
 */
#include "CScanLineWnd.h"

#include <cstdio>

#include "CenterResources.h"
#include "OffscreenBitmap.h"

namespace {

constexpr char kClassName[] = "WaveWnd";
constexpr int kReadingWidth = 80, kReadingHeight = 20;

}  // namespace

bool CScanLineWnd::Create(HWND parent, const RECT& rect) {
  RegisterWindowClass(kClassName, 0, nullptr);
  return Window::Create(kClassName, "", WS_CHILD | WS_VISIBLE, 0, rect, parent, IDC_SCAN_LINE_VIEW) != nullptr;
}

bool CScanLineWnd::OnCreate() {
  const RECT client = ClientRect();
  // The read-only edit field sits in the bottom-right 80×20 pixels of the client area.
  reading_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_CENTER | ES_READONLY,
                             client.right - kReadingWidth, client.bottom - kReadingHeight, kReadingWidth,
                             kReadingHeight, Handle(), reinterpret_cast<HMENU>(IDC_LINE_READING),
                             GetModuleHandleA(nullptr), nullptr);
  // Takes the parent's font, so the reading matches the dialog.
  SendMessageA(reading_, WM_SETFONT, SendMessageA(GetParent(Handle()), WM_GETFONT, 0, 0), FALSE);
  return true;
}

ScanLinePlot CScanLineWnd::Plot() const {
  const RECT client = ClientRect();
  return ScanLinePlot(client.right, client.bottom, poll_.ScanLineSize(), poll_.NumberOfKeys());
}

bool CScanLineWnd::OnPaint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(Handle(), &paint);
  const RECT client = ClientRect();
  OffscreenBitmap picture(dc, client.right, client.bottom);
  if (picture.Ok()) {
    picture.Fill(RGB(0, 0, 0));
    const ScanLinePlot plot = Plot();
    const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    for (int x : plot.KeyZones()) {
      // Each key zone is a green strip 2 pixels wide, running the full height.
      const RECT zone{x, 0, x + 2, client.bottom};
      FillRect(picture.Dc(), &zone, green);
    }
    DeleteObject(green);
    const int samples = poll_.ScanLineSize();
    // The reference line is drawn before the scanned line, so yellow covers cyan where they meet.
    DrawLine(picture.Dc(), plot, poll_.ReferenceLine(), samples, RGB(0, 255, 255));
    DrawLine(picture.Dc(), plot, poll_.ScanLine(), samples, RGB(255, 255, 0));
    picture.CopyTo(dc);
  }
  EndPaint(Handle(), &paint);
  return true;
}

void CScanLineWnd::DrawLine(HDC dc, const ScanLinePlot& plot, const uint8_t* line, int samples,
                            COLORREF colour) const {
  // A null line draws nothing.
  if (!line) return;
  for (int i = 0; i < samples; ++i) {
    // Samples that the plot maps to no point are skipped.
    if (const auto p = plot.Sample(i, line[i])) SetPixel(dc, p->x, p->y, colour);
  }
}

bool CScanLineWnd::OnMouseMove(UINT, POINT point) {
  const auto reading = Plot().Reading(point.x, point.y);
  // Outside the plot, the field keeps its last reading.
  if (!reading) return true;
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", reading->x, reading->y);
  SetWindowTextA(reading_, text);
  return true;
}
