/*
 * Draws a reference line and a scan line as one dot per sample in a child window. SetLines copies
 * the samples, hands their count and full scale to view_ and asks for a repaint. OnPaint draws
 * black plus both lines into an offscreen bitmap, and view_ maps each sample to a pixel.
 */
#include "CWaveWnd.h"

#include "OffscreenBitmap.h"

namespace {
constexpr char kClassName[] = "ZqPollWaveWnd";
}

HWND CWaveWnd::CreateWave(HWND parent, const RECT& rect, UINT id) {
  RegisterWindowClass(kClassName, 0, nullptr);
  return Create(kClassName, "WaveWnd", WS_CHILD | WS_VISIBLE, 0, rect, parent, id);
}

void CWaveWnd::SetLines(const uint8_t* reference, const uint8_t* scan, int n, int fullScale) {
  // A negative n copies no samples, but view_ is still given n as it stands.
  const size_t count = n > 0 ? size_t(n) : 0;
  reference_.assign(reference, reference + count);
  scan_.assign(scan, scan + count);
  view_.SetScale(n, fullScale);
  Invalidate();
}

bool CWaveWnd::OnPaint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(Handle(), &paint);
  const RECT client = ClientRect();
  // Because the frame is built offscreen and OnEraseBackground skips erasing, the screen changes
  // in a single copy.
  const OffscreenBitmap canvas(dc, client.right, client.bottom);
  // If the bitmap cannot be made, nothing is drawn, but EndPaint still runs and ends the paint.
  if (canvas.Ok()) {
    Draw(canvas);
    canvas.CopyTo(dc);
  }
  EndPaint(Handle(), &paint);
  return true;
}

void CWaveWnd::Draw(const OffscreenBitmap& canvas) const {
  canvas.Fill(RGB(0, 0, 0));
  // When the view cannot be drawn, only the black fill is shown.
  if (!view_.Drawable()) return;
  DrawLine(canvas, reference_, kReferenceColour);
  DrawLine(canvas, scan_, kScanColour);
}

void CWaveWnd::DrawLine(const OffscreenBitmap& canvas, const std::vector<uint8_t>& line, COLORREF colour) const {
  for (int i = 0; i < view_.Count(); ++i) {
    // Sample i of the line is mapped by view_ to a pixel of the canvas's current size.
    const WavePoint p = view_.Point(i, line[size_t(i)], canvas.Width(), canvas.Height());
    SetPixelV(canvas.Dc(), p.x, p.y, colour);
  }
}
