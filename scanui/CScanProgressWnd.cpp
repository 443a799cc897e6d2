/*
 * Paints the window that stands in for the preview during a scan. Zoom, ShowLines and Clear each
 * set the drawing state, invalidate the window, and pump messages until Draw has run and set
 * painted_, or until the wait gives up. Draw builds the picture on an offscreen bitmap that is
 * kept between paints. While zooming it repaints the background, and the rows handed over by
 * ShowLines are drawn below the previous band. Every pumping method is wrapped in EnterLoop and
 * LeaveLoop, so a window destroyed during dispatch is deleted only after the last loop ends.
 */
#include "CScanProgressWnd.h"

#include "CSkinStore.h"
#include "MessagePump.h"
#include "UiEnvironment.h"
#include "UiRects.h"
#include "ZoomSteps.h"

namespace {
// A window that cannot paint gives up its wait after this long at most.
constexpr DWORD kPaintWaitMs = 2000;
}  // namespace

HWND CScanProgressWnd::CreateOver(HWND parent, const RECT& rect) {
  return CreateUi("scanpross_wnd", WS_CHILD | WS_VISIBLE, 0, rect, parent, kId);
}

bool CScanProgressWnd::OnCreate() {
  const UiEnvironment& environment = ScanUiEnvironment();
  // The skin picture is loaded only in skinned mode with a skin store; without it Draw paints on
  // white.
  if (!environment.standardUi && environment.skins) background_ = environment.skins->Picture(2080, 0);
  return true;
}

void CScanProgressWnd::TakeSnapshot(HDC previewDc) {
  const RECT client = ClientRect();
  snapshot_ = std::make_unique<OffscreenBitmap>(previewDc, client.right, client.bottom);
  BitBlt(snapshot_->Dc(), 0, 0, client.right, client.bottom, previewDc, 0, 0, SRCCOPY);
}

void CScanProgressWnd::OnFinalDestroy() {
  if (loops_ > 0)
    windowGone_ = true;
  else
    UiWindow::OnFinalDestroy();
}

void CScanProgressWnd::LeaveLoop() {
  if (--loops_ == 0 && windowGone_) delete this;
}

void CScanProgressWnd::Close() {
  EnterLoop();
  Zoom(true, 10);
  // The zoom pumps messages, and the window may already have been destroyed during it.
  if (!windowGone_) DestroyWindow(Handle());
  LeaveLoop();
}

void CScanProgressWnd::Zoom(bool closing, int steps) {
  EnterLoop();
  const RECT client = ClientRect();
  zooming_ = true;
  for (const UiRect& rect : ZoomSteps(client.right, client.bottom, steps, closing)) {
    if (windowGone_) break;
    // Spaces the zoom steps at least 5 ms apart.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 5) WaitForNextTick();
    zoomRect_ = ToRect(rect);
    painted_ = false;
    Invalidate();
    PumpUntilPainted(0);
  }
  zooming_ = false;
  LeaveLoop();
}

void CScanProgressWnd::ShowLines(const CUiDib* image, int left, int top, int right, int bottom, int, int newRows) {
  if (!image) return;
  EnterLoop();
  band_ = RECT{left, top, right, bottom};
  lines_ = image;
  newRows_ = newRows;
  // After Clear, where the previous top is 0, the band starts at its own top; otherwise drawing
  // starts just below the previous band's bottom.
  bandTop_ = previousBand_.top == 0 ? top : previousBand_.bottom;
  painted_ = false;
  zooming_ = false;
  Invalidate();
  PumpUntilPainted(0);
  previousBand_ = band_;
  LeaveLoop();
}

void CScanProgressWnd::Clear() {
  EnterLoop();
  lines_ = nullptr;
  band_ = previousBand_ = RECT{};
  zooming_ = true;
  painted_ = false;
  Invalidate();
  PumpUntilPainted(WM_PAINT);
  zooming_ = false;
  LeaveLoop();
}

bool CScanProgressWnd::PumpUntilPainted(UINT filter) {
  return PumpUntil(Handle(), filter, [this] { return painted_; }, kPaintWaitMs);
}

void CScanProgressWnd::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  // Created at the first paint and kept, so earlier bands stay on it between paints.
  if (!drawing_) {
    drawing_ = std::make_unique<OffscreenBitmap>(paintDc, canvas.Width(), canvas.Height());
    if (!background_) drawing_->Fill(RGB(255, 255, 255));
  }
  const CUiDib* paletteOwner = lines_ ? lines_ : background_;
  const HPALETTE palette = paletteOwner ? paletteOwner->GetPalette() : nullptr;
  const PaletteSelection paintPalette(paintDc, palette);
  const PaletteSelection drawingPalette(drawing_->Dc(), palette);
  // While zooming, the whole picture is redrawn: plain white, or the snapshot with the skin
  // picture drawn for the current zoom rectangle.
  if (zooming_) {
    if (!background_) {
      drawing_->Fill(RGB(255, 255, 255));
    } else {
      if (snapshot_) snapshot_->CopyTo(drawing_->Dc());
      background_->Draw(drawing_->Dc(), POINT{0, 0}, zoomRect_, false);
    }
  }
  if (lines_ && newRows_ > 0) {
    const RECT source{0, 0, lines_->GetSize().cx, newRows_ - 1};
    lines_->DrawPart(drawing_->Dc(), source, RECT{band_.left, bandTop_ + 1, band_.right, band_.bottom});
  }
  drawing_->CopyTo(canvas.Dc());
  painted_ = true;
}
