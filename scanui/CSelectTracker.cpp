/*
 * Draws a selection tracker and runs the modal loop that drags it. Draw takes the style, the
 * rectangles and the handle mask from the TrackerGeometry it shares with its owner. Track captures
 * the mouse and feeds each mouse message to a TrackerDrag that changes that geometry, while a
 * DragRect frame follows it on screen. Hit testing and the choice of cursor also come from the
 * geometry.
 */
#include "CSelectTracker.h"

#include <windowsx.h>

#include <algorithm>

#include "TrackerDrag.h"
#include "UiRects.h"

namespace {

// Made once and shared by every tracker.
HBRUSH HatchBrush() {
  static const HBRUSH brush = [] {
    static const WORD rows[8] = {0x1111, 0x2222, 0x4444, 0x8888, 0x1111, 0x2222, 0x4444, 0x8888};
    const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    const HBRUSH made = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    return made;
  }();
  return brush;
}

HPEN DottedPen() {
  static const HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
  return pen;
}

// The index must be 0-9, as CursorAt returns: eight sizing cursors, then two move cursors.
HCURSOR CursorOf(int index) {
  static const LPCSTR kCursors[10] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                      IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL,  IDC_SIZEALL};
  return LoadCursorA(nullptr, kCursors[index]);
}

void FillStrip(HDC dc, int left, int top, int right, int bottom) {
  // PATINVERT XORs the selected brush into the destination, so filling the same strip twice
  // restores it.
  PatBlt(dc, left, top, right - left, bottom - top, PATINVERT);
}

}  // namespace

RECT CSelectTracker::GetTrueRect() const { return ToRect(geometry_.TrueRect()); }

void CSelectTracker::Draw(HDC dc) const {
  const int saved = SaveDC(dc);
  const unsigned style = geometry_.Style();
  const UiRect rect = Normalized(geometry_.Rect());
  // The outline is drawn one pixel outside the normalized rectangle.
  if (style & (kTrackerSolidLine | kTrackerDottedLine)) {
    SelectObject(dc, (style & kTrackerDottedLine) ? DottedPen() : GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetROP2(dc, R2_COPYPEN);
    Rectangle(dc, rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
  }
  SelectObject(dc, HatchBrush());
  // Aligning the brush origin with the rectangle keeps the hatch fixed relative to it as it moves.
  SetBrushOrgEx(dc, rect.left, rect.top, nullptr);
  if (style & kTrackerHatchInside) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetROP2(dc, R2_MASKNOTPEN);
    Rectangle(dc, rect.left + 1, rect.top + 1, rect.right, rect.bottom);
  }
  // Four strips cover the band between the true rectangle and the inner one: full-width strips at
  // the top and bottom, then the two sides between them.
  if (style & kTrackerHatchedBorder) {
    const UiRect outer = geometry_.TrueRect();
    FillStrip(dc, outer.left, outer.top, outer.right, rect.top);
    FillStrip(dc, outer.left, rect.bottom, outer.right, outer.bottom);
    FillStrip(dc, outer.left, rect.top, rect.left, rect.bottom);
    FillStrip(dc, rect.right, rect.top, outer.right, rect.bottom);
  }
  if (geometry_.Resizable()) {
    const unsigned mask = geometry_.HandleMask();
    // Bit i of the mask turns on handle i.
    for (int handle = 0; handle < 8; ++handle) {
      if (!(mask & (1u << handle))) continue;
      const RECT box = ToRect(geometry_.HandleRect(handle));
      FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
  }
  RestoreDC(dc, saved);
}

bool CSelectTracker::SetCursor(HWND window, UINT hitTest) const {
  if (hitTest != HTCLIENT) return false;
  POINT point;
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  const int cursor = geometry_.CursorAt(UiPoint{point.x, point.y});
  // A negative index means no tracker part is under the cursor, so the cursor is left alone and
  // false is returned.
  if (cursor < 0) return false;
  ::SetCursor(CursorOf(cursor));
  return true;
}

int CSelectTracker::FrameBorder() const {
  // With a hatched border, the frame is one less than the handle size but at least 1; for example,
  // a handle size of 6 gives 5.
  return (geometry_.Style() & kTrackerHatchedBorder) ? std::max(1, geometry_.HandleSize() - 1) : 1;
}

void CSelectTracker::DrawTrackerRect(const RECT& rect, HWND, HDC dc, HWND) {
  const bool hatched = (geometry_.Style() & kTrackerHatchedBorder) != 0;
  frame_.Move(dc, ToRect(Inflated(FromRect(rect), hatched ? FrameBorder() : 0)));
}

void CSelectTracker::EndFrame(HDC dc) { frame_.Hide(dc); }

bool CSelectTracker::Track(HWND window, POINT point, bool allowInversion, HWND clip) {
  const int hit = HitTest(point);
  if (GetCapture() || hit == kHitNothing) return false;
  SetCapture(window);
  // Pending painting is flushed before the drag frame is first drawn.
  UpdateWindow(window);
  TrackerDrag drag(geometry_, hit, UiPoint{point.x, point.y}, allowInversion);
  const HDC dc = GetDC(clip ? clip : window);
  cancelled_ = false;
  frame_ = DragRect(FrameBorder());
  MSG message{};
  while (GetCapture() == window && GetMessageA(&message, nullptr, 0, 0)) {
    if (!TrackMessage(message, window, drag, dc)) break;
  }
  // A WM_QUIT taken by this loop is posted again so the outer message loop still sees it.
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  // Losing capture counts as a cancel, just like Escape or the right button.
  if (GetCapture() != window || cancelled_) drag.Cancel();
  EndFrame(dc);
  ReleaseDC(clip ? clip : window, dc);
  if (GetCapture() == window) ReleaseCapture();
  return drag.Changed();
}

bool CSelectTracker::TrackMessage(const MSG& message, HWND window, TrackerDrag& drag, HDC dc) {
  switch (message.message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      // The frame is hidden and OnChangedRect gets the old rectangle before the frame is redrawn.
      // On button-up the loop ends at that point, so no frame is left on screen.
      const UiRect old = geometry_.Rect();
      const bool changed = drag.MoveTo(UiPoint{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)});
      if (changed || message.message == WM_LBUTTONUP) {
        EndFrame(dc);
        OnChangedRect(ToRect(old));
      }
      if (message.message == WM_LBUTTONUP) return false;
      DrawTrackerRect(ToRect(Normalized(geometry_.Rect())), nullptr, dc, window);
      return true;
    }
    case WM_KEYDOWN:
      // Other keys are swallowed while dragging.
      if (message.wParam != VK_ESCAPE) return true;
      cancelled_ = true;
      return false;
    case WM_RBUTTONDOWN:
      cancelled_ = true;
      return false;
    default:
      // All other messages are dispatched, so painting and timers keep working during the drag.
      TranslateMessage(&message);
      DispatchMessageA(&message);
      return true;
  }
}
