/*
 * Draws one ruler beside the preview from a RulerModel and lets the user drag the vertical ruler's
 * position marker. OnCreate builds the model from the client size and loads the stored marker
 * position, and OnDestroy writes it back. The setters change the model and repaint. Draw paints
 * the ticks, the cursor line and the marker into an off-screen strip, then copies it to the canvas
 * at the scroll offset. A drag runs from a press on the marker to the release, and a 100 ms timer
 * scrolls the preview while the cursor sits at the ruler's top or bottom edge.
 */
#include "CRulerWnd.h"

#include <climits>
#include <string>

#include "CPreviewWnd.h"
#include "ScanUiIni.h"

namespace {

namespace ini = scanui_ini;
// Within 5 pixels of the ruler window's top or bottom edge, the scroll timer scrolls the preview.
constexpr int kEdgeZone = 5;

// The position marker: a yellow arrow pointing at the preview from the
// marker box (0 to 18 across, 9 above to 3 below the position).
void DrawPositionMarker(HDC dc, int y) {
  const POINT arrow[] = {{1, y - 8}, {10, y - 8}, {17, y}, {10, y + 3}, {1, y + 3}};
  // The old brush and pen go back into the DC before the new brush is deleted, so no selected
  // object is ever deleted.
  const HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
  const HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, arrow, 5);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
}

// The dotted yellow line, two pixels wide, across the ruler at the cursor.
void DrawCursorLine(HDC dc, bool vertical, int at, int across) {
  const HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 255, 0));
  const HGDIOBJ old = SelectObject(dc, dotted);
  // On a vertical ruler the two passes draw rows at and at+1 from x 0 to across; on a horizontal
  // one, columns at and at+1 from y 0 to across.
  for (int offset : {0, 1}) {
    MoveToEx(dc, vertical ? 0 : at + offset, vertical ? at + offset : 0, nullptr);
    LineTo(dc, vertical ? across : at + offset, vertical ? at + offset : across);
  }
  SelectObject(dc, old);
  DeleteObject(dotted);
}

}  // namespace

HWND CRulerWnd::CreateRuler(HWND parent, const RECT& rect, bool vertical) {
  // The vertical ruler gets class "VRuler" and id 4012, the horizontal one "HRuler" and id 4011.
  return CreateUi(vertical ? "VRuler" : "HRuler", WS_CHILD | WS_VISIBLE, 0, rect, parent, vertical ? 4012 : 4011);
}

bool CRulerWnd::OnCreate() {
  const RECT client = ClientRect();
  // model_ stays empty until here, so the setters, Draw and the mouse handlers need the window to
  // have been created.
  model_.emplace(client.right, client.bottom);
  if (model_->Vertical()) {
    // INT_MIN marks "nothing stored": a null profile or a missing entry makes LoadPosition get
    // false.
    const int stored = profile_ ? profile_->GetInt(ini::kMainControl, ini::kPreviewYPos, INT_MIN) : INT_MIN;
    model_->LoadPosition(stored != INT_MIN, stored);
  }
  // Lifts any cursor clip, such as the one ConfineCursor sets during a drag.
  ClipCursor(nullptr);
  return true;
}

void CRulerWnd::OnDestroy() {
  // Only the vertical ruler stores its position, and only when it was created and has a profile.
  if (model_ && model_->Vertical() && profile_)
    profile_->WriteInt(ini::kMainControl, ini::kPreviewYPos, model_->PreviewYPos());
}

void CRulerWnd::SetView(int scrollX, int scrollY, int zoom) {
  model_->SetView(scrollX, scrollY, zoom);
  Invalidate();
}

void CRulerWnd::SetMarker(int x, int y) {
  model_->SetMarker(x, y);
  Invalidate();
}

void CRulerWnd::SetUnit(bool inches) {
  model_->SetUnit(inches);
  Invalidate();
}

void CRulerWnd::SetPositionInches(double inches) {
  model_->SetPositionInches(inches);
  Invalidate();
}

void CRulerWnd::DrawTicks(HDC dc) const {
  const RulerModel& model = *model_;
  const bool vertical = model.Vertical();
  const RECT client = ClientRect();
  const int across = vertical ? client.right : client.bottom;
  for (const RulerTick& tick : model.Ticks()) {
    // A tick at 0 gets no line but can still get a label; a negative label means none.
    if (tick.at != 0) {
      if (vertical) {
        MoveToEx(dc, across, tick.at, nullptr);
        LineTo(dc, across - tick.length, tick.at);
      } else {
        MoveToEx(dc, tick.at, across, nullptr);
        LineTo(dc, tick.at, across - tick.length);
      }
    }
    if (tick.label < 0) continue;
    const std::string label = std::to_string(tick.label);
    TextOutA(dc, vertical ? -1 : tick.at + 1, vertical ? tick.at + 1 : -1, label.c_str(),
             static_cast<int>(label.size()));
  }
}

void CRulerWnd::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  const RulerModel& model = *model_;
  const bool vertical = model.Vertical();
  const RECT client = ClientRect();
  // The strip covers twice the zoomed length: a vertical ruler with zoomed length 500 and client
  // width 20 gets a 20 by 1000 strip.
  const int length = 2 * model.ZoomedLength();
  OffscreenBitmap strip(paintDc, vertical ? client.right : length, vertical ? length : client.bottom);
  strip.Fill(RGB(0, 0, 0));
  const HDC dc = strip.Dc();
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  const HFONT font = CreateFontA(15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_MODERN, "System");
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  const HGDIOBJ oldFont = SelectObject(dc, font), oldPen = SelectObject(dc, pen);
  DrawTicks(dc);
  // The cursor line needs both marker coordinates nonzero, so a marker at 0 on either axis draws
  // none.
  if (model.MarkerX() && model.MarkerY()) {
    const int at = vertical ? model.MarkerY() - model.ScrollY() : model.MarkerX() - model.ScrollX();
    DrawCursorLine(dc, vertical, at, vertical ? client.right : client.bottom);
    SelectObject(dc, pen);
  }
  if (vertical) DrawPositionMarker(dc, static_cast<int>(model.ZoomedPosition()));
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DeleteObject(font);
  DeleteObject(pen);
  // The strip lands on the canvas shifted by the scroll position along the ruler's length.
  BitBlt(canvas.Dc(), vertical ? 0 : model.ScrollX(), vertical ? model.ScrollY() : 0, strip.Width(), strip.Height(), dc,
         0, 0, SRCCOPY);
}

void CRulerWnd::ConfineCursor() const {
  RECT screen = ClientRect();
  // The RECT's two corners are mapped as two POINTs to screen coordinates, which ClipCursor
  // expects.
  MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&screen), 2);
  ClipCursor(&screen);
}

bool CRulerWnd::OnLButtonDown(UINT, POINT point) {
  // Only a press on the marker starts a drag; other presses are still reported as handled.
  if (!model_->OnMarker(point.x, point.y)) return true;
  ConfineCursor();
  CaptureMouse();
  // timerRunning_ keeps a second press from starting the timer again.
  if (!timerRunning_) timerRunning_ = StartTimer(kScrollTimerId, 100) != 0;
  lastY_ = point.y;
  dragging_ = true;
  if (preview_) preview_->SetPreviewLine(model_->PreviewLineY());
  return true;
}

bool CRulerWnd::OnMouseMove(UINT, POINT point) {
  if (!dragging_) return true;
  // Moves are relative: lastY_ 40 and point.y 46 give DragBy(6).
  model_->DragBy(point.y - lastY_);
  lastY_ = point.y;
  Invalidate();
  if (preview_) preview_->SetPreviewLine(model_->PreviewLineY());
  return true;
}

bool CRulerWnd::OnLButtonUp(UINT, POINT) {
  if (!dragging_) return true;
  // Release undoes what the press set up: capture, cursor clip and scroll timer.
  ReleaseCapture();
  dragging_ = false;
  model_->DragBy(0);
  if (preview_) preview_->SetPreviewLine(0);
  ClipCursor(nullptr);
  StopTimer(kScrollTimerId);
  timerRunning_ = false;
  return true;
}

void CRulerWnd::OnTimer(UINT_PTR id) {
  if (id != kScrollTimerId) return;
  POINT cursor;
  GetCursorPos(&cursor);
  RECT window;
  GetWindowRect(Handle(), &window);
  // Once the cursor leaves the ruler window the timer stops itself; only the next press on the
  // marker starts it again.
  if (!PtInRect(&window, cursor)) {
    StopTimer(kScrollTimerId);
    timerRunning_ = false;
    return;
  }
  int position = 0, maximum = 0;
  if (!preview_ || !preview_->VerticalScroll(position, maximum)) return;
  // Window top 100 and cursor y 103 count as near the top; bottom 600 and cursor y 595 as near the
  // bottom.
  const bool nearTop = cursor.y < window.top + kEdgeZone, nearBottom = cursor.y >= window.bottom - kEdgeZone;
  if (!nearTop && !nearBottom) return;
  // The model decides from the preview's scroll position and maximum whether to scroll, and the
  // preview gets a one-line scroll message.
  if (model_->AutoScroll(nearBottom, position, maximum))
    SendMessageA(preview_->Handle(), WM_VSCROLL, nearBottom ? SB_LINEDOWN : SB_LINEUP, 0);
}

bool CRulerWnd::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != WM_SETCURSOR) return false;
  POINT point;
  GetCursorPos(&point);
  ScreenToClient(Handle(), &point);
  // Away from the marker the message is left to default handling; over it, the north-south sizing
  // cursor shows.
  if (!model_->OnMarker(point.x, point.y)) return false;
  SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
  result = TRUE;
  return true;
}
