/*
 * Provides a black tooltip popup with white text that opens next to the cursor in steps. The
 * constructor registers the class and creates the popup without showing it. ShowAtCursor measures
 * the text, gets the placement from TipRect and grows the window through the heights from
 * TipUnfoldHeights, painting after each step and waiting a tick before the next one.
 */
#include "CTipWnd.h"

#include "MessagePump.h"
#include "TipGeometry.h"

namespace {
constexpr char kTipClass[] = "ZqScanUiTip";
}

CTipWnd::CTipWnd(const std::string& text) : text_(text) {
  RegisterWindowClass(kTipClass, CS_OWNDC | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW, nullptr);
  Create(kTipClass, "", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, RECT{10, 10, 10, 10}, nullptr, 0);
}

void CTipWnd::ShowAtCursor() {
  POINT cursor;
  GetCursorPos(&cursor);
  // painting_ blocks reentry while the unfolding waits between steps. Empty text, or a cursor that
  // has not moved since the last show, also returns early.
  if (painting_ || text_.empty() || (cursor.x == lastCursor_.x && cursor.y == lastCursor_.y)) return;
  lastCursor_ = cursor;
  painting_ = true;
  const HDC dc = GetDC(Handle());
  SIZE extent{};
  // Measured with the window's own DC; CS_OWNDC keeps that DC's settings across GetDC calls.
  GetTextExtentPoint32A(dc, text_.c_str(), static_cast<int>(text_.size()), &extent);
  ReleaseDC(Handle(), dc);
  const UiRect place = TipRect(UiPoint{cursor.x, cursor.y}, extent.cx, extent.cy);
  for (int height : TipUnfoldHeights(place.Height())) {
    SetWindowPos(Handle(), HWND_NOTOPMOST, place.left, place.top, place.Width(), height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Update();
    // No wait follows the final, full height.
    if (height < place.Height()) WaitForNextTick();
  }
  painting_ = false;
}

bool CTipWnd::OnEraseBackground(HDC dc) {
  const RECT client = ClientRect();
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return true;
}

void CTipWnd::Draw(const OffscreenBitmap& canvas, HDC) {
  canvas.Fill(RGB(0, 0, 0));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  SetTextColor(canvas.Dc(), RGB(255, 255, 255));
  TextOutA(canvas.Dc(), 0, 0, text_.c_str(), static_cast<int>(text_.size()));
}
