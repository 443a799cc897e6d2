/*
 * Holds a PreviewModel sized to the client area and turns mouse, scroll and timer messages into
 * model calls, followed by repaints, scroll-bar updates, ruler updates and reports to the
 * PreviewHost. The model is built in OnCreate, so every method that uses model_ needs the window
 * to be created first. Scan areas are read from the profile on creation and written back on
 * destruction only while the host reports a connected scanner. A left click either zooms or starts
 * DragArea; a timer auto-scrolls near the edges during a drag and clears the ruler markers once
 * the mouse stops.
 */
#include "CPreviewWnd.h"

#include <algorithm>

#include "CRulerWnd.h"
#include "CScanArea.h"
#include "CUiDib.h"
#include "IniAreaProfile.h"
#include "ScanUiIni.h"
#include "UiRects.h"

namespace {

namespace ini = scanui_ini;
// Distance in pixels from a client edge within which a drag scrolls the view.
constexpr int kEdgeZone = 3;

// The scanner as the preview sees it without a driver: never available.
class AbsentScanner : public AreaScanner {
 public:
  // It reports no port lock, no model name and no resolution range or default request, while still
  // giving fixed counts of 6 filters and 12 patterns.
  bool TakePortLock(int) override { return false; }
  void ReleasePortLock() override {}
  std::string ModelName() override { return ""; }
  bool ResolutionRange(int&, int&) override { return false; }
  bool DefaultRequest(ScanRequest&) override { return false; }
  int FilterCount() override { return 6; }
  int PatternCount() override { return 12; }
};

// A zeroed SCROLLINFO with cbSize filled in, which GetScrollInfo and SetScrollInfo require, asking
// for the fields in mask.
SCROLLINFO ScrollInfo(UINT mask) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  return info;
}

}  // namespace

HWND CPreviewWnd::CreatePreview(HWND parent, const RECT& rect) {
  return CreateUi("prevew_wnd", WS_CHILD | WS_VISIBLE, 0, rect, parent, kControlId);
}

void CPreviewWnd::SetRulers(CRulerWnd* horizontal, CRulerWnd* vertical) {
  horizontalRuler_ = horizontal;
  verticalRuler_ = vertical;
  // The rulers get the current scroll and zoom right away.
  TellRulers();
}

bool CPreviewWnd::OnCreate() {
  if (const IniProfile* profile = services_.profile) {
    // A nonzero entry means on; without a profile the member defaults stay, auto edge on and
    // preview process off.
    autoEdge_ = profile->GetInt(ini::kMainControl, ini::kAutoEdge, ini::kAutoEdgeDefault) != 0;
    showPreviewProcess_ =
        profile->GetInt(ini::kMainControl, ini::kShowPreviewProcess, ini::kShowPreviewProcessDefault) != 0;
  }
  const RECT client = ClientRect();
  // The model is built here from the client size; every other method dereferences model_.
  model_.emplace(client.right, client.bottom);
  model_->defaultRequest = services_.defaultRequest;
  // Areas are loaded first so that ShowAreaSize reports the active area; then the host loads its
  // preview cache.
  LoadScanAreas();
  ShowAreaSize();
  if (services_.host) services_.host->LoadPreviewCache();
  return true;
}

void CPreviewWnd::OnDestroy() {
  if (services_.host) services_.host->SavePreviewCache();
  // The preview cache is saved in every case, the areas only while the host reports a connected
  // scanner.
  if (services_.host && services_.host->ScannerConnected()) SaveScanAreas();
  if (const IniProfile* profile = services_.profile) {
    profile->WriteInt(ini::kMainControl, ini::kAutoEdge, autoEdge_);
    profile->WriteInt(ini::kMainControl, ini::kShowPreviewProcess, showPreviewProcess_);
  }
}

void CPreviewWnd::LoadScanAreas() {
  AbsentScanner absent;
  // With no scanner given, a local AbsentScanner stands in for the length of this call.
  AreaScanner& scanner = services_.scanner ? *services_.scanner : absent;
  StoredAreas stored;
  if (services_.profile) {
    IniAreaProfile profile(*services_.profile);
    stored = ScanAreaStore(profile, scanner).Load(services_.oemGamma);
  } else {
    // Without a profile there is one default StoredArea and the default active index.
    stored.areas.resize(1);
  }
  // Areas are added in stored order, each with the one stored zoom.
  for (const StoredArea& area : stored.areas)
    model_->AddScanArea(&area.request, area.width, area.height, area.x, area.y, static_cast<int16_t>(stored.zoom));
  // Tracker rectangles are recomputed once, after all areas are added and before the stored
  // selection is made.
  model_->RecomputeTrackerRects();
  model_->SelectAreaByIndex(stored.activeIndex);
}

void CPreviewWnd::SaveScanAreas() {
  if (!services_.profile) return;
  StoredAreas stored;
  // Saving mirrors loading: the active index, the zoom, and each area's request and numbers in
  // model order.
  stored.activeIndex = model_->ActiveIndex();
  stored.zoom = model_->Zoom();
  for (const auto& area : model_->Areas()) {
    const AreaNumbers& n = area->numbers;
    stored.areas.push_back(StoredArea{area->request, n.width, n.height, n.x, n.y});
  }
  IniAreaProfile profile(*services_.profile);
  AbsentScanner absent;
  ScanAreaStore(profile, services_.scanner ? *services_.scanner : absent).Save(stored);
}

void CPreviewWnd::AddScanArea(const ScanRequest* request, int16_t width, int16_t height, int16_t x, int16_t y,
                              int16_t zoom) {
  model_->AddScanArea(request, width, height, x, y, zoom);
  Invalidate();
}

void CPreviewWnd::DeleteActiveArea() {
  // When the model refuses, nothing is reported or repainted; otherwise the host refreshes and
  // shows the request of the area that is now current.
  if (!model_->DeleteActiveArea()) return;
  if (PreviewHost* host = services_.host) {
    host->Refresh(true, true);
    host->ShowRequest(model_->Current()->request);
  }
  Invalidate();
}

void CPreviewWnd::SetAreasFromRequests(const std::vector<ScanRequest>& requests) {
  // The ruler's unit is passed so the model reads the requests' sizes in the unit shown.
  if (!model_->SetAreasFromRequests(requests, RulerInInches())) return;
  if (PreviewHost* host = services_.host) {
    host->Refresh(true, true);
    host->ShowRequest(model_->Current()->request);
  }
  Invalidate();
}

void CPreviewWnd::SelectArea(ScanAreaModel* area, bool repaint) {
  model_->SelectArea(area);
  if (repaint) Invalidate();
}

void CPreviewWnd::SelectAreaByIndex(int index) {
  if (model_->SelectAreaByIndex(index)) Invalidate();
}

void CPreviewWnd::SetPaperSize(int index) {
  model_->SetPaperSize(index);
  ShowAreaSize();
  Invalidate();
}

void CPreviewWnd::SetAutoEdge(bool on) {
  autoEdge_ = on;
  if (on && services_.host) services_.host->ApplyAutoArea(true);
}

void CPreviewWnd::SetPreviewLine(int y) {
  previewLineY_ = y;
  Invalidate();
}

bool CPreviewWnd::VerticalScroll(int& position, int& maximum) const {
  SCROLLINFO info = ScrollInfo(SIF_ALL);
  // Returns false while the bar is hidden or the query fails, leaving position and maximum
  // untouched.
  if (!model_->VerticalBarShown() || !GetScrollInfo(Handle(), SB_VERT, &info)) return false;
  position = info.nPos;
  maximum = info.nMax;
  return true;
}

// With no horizontal ruler the unit counts as inches; otherwise a nonzero GetUnit means inches.
bool CPreviewWnd::RulerInInches() const { return !horizontalRuler_ || horizontalRuler_->GetUnit(); }

void CPreviewWnd::ShowAreaSize() {
  if (!services_.host) return;
  // Width and height come back in hundredths of the ruler's unit and go to the host with the byte
  // estimate.
  const auto [width, height] = model_->GetAreaSizeHundredths(RulerInInches());
  services_.host->ShowAreaSize(width, height, model_->EstimateImageBytes());
}

void CPreviewWnd::TellRulers() {
  for (CRulerWnd* ruler : {horizontalRuler_, verticalRuler_})
    if (ruler) ruler->SetView(model_->ScrollX(), model_->ScrollY(), model_->Zoom());
}

void CPreviewWnd::Draw(const OffscreenBitmap& canvas, HDC) {
  const HDC dc = canvas.Dc();
  canvas.Fill(RGB(255, 255, 255));
  // The image is drawn at its shown size, shifted by the model's scroll offsets.
  if (displayImage_) {
    int width = 0, height = 0;
    ShownSize(width, height);
    const RECT shown{-model_->ScrollX(), -model_->ScrollY(), width - model_->ScrollX(), height - model_->ScrollY()};
    displayImage_->Draw(dc, POINT{0, 0}, shown, false);
  }
  // A previewLineY_ of 0 means no line, so the line can never be shown at row 0.
  if (previewLineY_) {
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const HGDIOBJ old = SelectObject(dc, pen);
    // Red over light pixels, white over dark ones: seen over any preview.
    const int mode = SetROP2(dc, R2_MERGEPENNOT);
    MoveToEx(dc, 0, previewLineY_, nullptr);
    LineTo(dc, canvas.Width(), previewLineY_);
    // The previous raster mode is restored before the areas are drawn, so they are painted
    // normally.
    SetROP2(dc, mode);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  // Areas are drawn last, over the image and the line, in model order.
  for (const auto& area : model_->Areas()) CScanArea(*area).Draw(dc);
}

void CPreviewWnd::SetDisplayImage(const CUiDib* image) {
  displayImage_ = image;
  Invalidate();
}

void CPreviewWnd::ShownSize(int& width, int& height) const {
  // For example, a page 200 wide at zoom 2 gives width 400; an 800 by 1000 image then gives height
  // 1000 * 400 / 800 = 500.
  width = model_->PageWidth() * model_->Zoom();
  height = model_->PageHeight() * model_->Zoom();
  if (!displayImage_) return;
  const SIZE size = displayImage_->GetSize();
  // The product is taken in 64 bits so a large height times width cannot overflow; an image with
  // no width keeps the page height.
  if (size.cx > 0) height = static_cast<int>(static_cast<int64_t>(size.cy) * width / size.cx);
}

void CPreviewWnd::ResetView() {
  model_->ResetView();
  ShowBars();
  TellRulers();
  Invalidate();
}

void CPreviewWnd::SetActiveAreaRect(int x, int y, int width, int height, bool repaint) {
  ScanAreaModel* area = model_->GetActiveArea();
  if (!area) return;
  // The values are narrowed to int16_t and stored with the current zoom, so they are read at the
  // zoom at which they were given.
  area->numbers = AreaNumbers{static_cast<int16_t>(width), static_cast<int16_t>(height), static_cast<int16_t>(x),
                              static_cast<int16_t>(y)};
  area->zoom = model_->Zoom();
  // The window is updated with -1 as the hit rather than a drag's hit code, then trackers are
  // recomputed, the host copies the request and the size is reported.
  model_->UpdateAreaWindow(*area, -1);
  model_->RecomputeTrackerRects();
  if (services_.host) services_.host->CopyToVariations(area->request);
  ShowAreaSize();
  if (repaint) Invalidate();
}

RECT CPreviewWnd::ScreenRectOf(const UiRect& client) const {
  RECT rect = ToRect(client);
  // MapWindowPoints turns the rectangle's two corners from client to screen coordinates, which
  // ClipCursor expects.
  MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void CPreviewWnd::MakeCurrent(ScanAreaModel* area) {
  // The model selects by index, so the area's position in Areas() is found by comparing pointers.
  model_->SelectAreaByIndex(static_cast<int>(
      std::find_if(model_->Areas().begin(), model_->Areas().end(), [&](const auto& a) { return a.get() == area; }) -
      model_->Areas().begin()));
  Invalidate();
  if (PreviewHost* host = services_.host) {
    host->ShowRequest(area->request);
    host->Refresh(true, true);
  }
}

bool CPreviewWnd::OnLButtonDown(UINT, POINT point) {
  // Tool mode 0 is the zoom tool: a left click zooms in at the point, a right click in OnMessage
  // zooms out; other modes drag areas.
  if (model_->ToolMode() == 0) {
    Zoom(true, point);
    return true;
  }
  DragArea(point);
  return true;
}

void CPreviewWnd::DragArea(POINT point) {
  ScanAreaModel* current = model_->Current();
  if (!current) return;
  // The current area is hit-tested first, so its handles win over other areas; on its middle or
  // outside it, an area under the point becomes current and is tested again.
  int hit = CScanArea(*current).HitTest(point);
  if (hit == kHitMiddle || hit == kHitNothing) {
    ScanAreaModel* picked = model_->AreaAt(UiPoint{point.x, point.y});
    if (picked && picked != current) {
      MakeCurrent(picked);
      current = picked;
      hit = CScanArea(*current).HitTest(point);
    }
    // A click outside every area starts no drag.
    if (hit == kHitNothing) return;
  }
  dragHit_ = hit;
  dragging_ = true;
  // A 60 ms timer runs during the drag to drive auto-scrolling; StartTimer returns nonzero on
  // success.
  if (!timerRunning_) timerRunning_ = StartTimer(kTimerId, 60) != 0;
  // For a move, the cursor is clipped so that the area cannot leave the page. Without scrolling,
  // an area from x 50 to 150 grabbed at 70 on a page 400 wide at zoom 1 clips the cursor to
  // 20-320, so the area's edges stop at 0 and 400.
  if (hit == kHitMiddle) {
    const UiRect truth = current->Tracker().TrueRect();
    const int zoom = model_->Zoom();
    ClipCursor(&static_cast<const RECT&>(
        ScreenRectOf(UiRect{model_->ScrollX() + point.x - truth.left, model_->ScrollY() + point.y - truth.top,
                            model_->ScrollX() + zoom * model_->PageWidth() - (truth.right - point.x),
                            model_->ScrollY() + zoom * model_->PageHeight() - (truth.bottom - point.y)})));
  }
  CScanArea(*current).Track(Handle(), point, false, nullptr);
  // After tracking returns, the numbers are taken from the tracker with the drag's hit, then the
  // area window and all tracker rectangles are updated before the cursor is freed.
  model_->TakeNumbersFromTracker(*current, dragHit_);
  model_->UpdateAreaWindow(*current, dragHit_);
  model_->RecomputeTrackerRects();
  ClipCursor(nullptr);
  Invalidate();
  if (services_.host) services_.host->CopyToVariations(current->request);
  ShowAreaSize();
  // dragging_ is cleared last; the timer sees it on its next tick and stops.
  dragging_ = false;
}

bool CPreviewWnd::OnLButtonUp(UINT, POINT) {
  // Releasing the button stops whichever timer is running.
  if (timerRunning_) StopTimer(kTimerId);
  timerRunning_ = false;
  return true;
}

bool CPreviewWnd::OnMouseMove(UINT, POINT point) {
  // A 10 ms timer starts on each move; with no drag, its first tick clears the markers, so they
  // follow the mouse only while it is moving.
  if (!timerRunning_) timerRunning_ = StartTimer(kTimerId, 10) != 0;
  for (CRulerWnd* ruler : {horizontalRuler_, verticalRuler_})
    if (ruler) ruler->SetMarker(point.x, point.y);
  return true;
}

void CPreviewWnd::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return;
  // With no drag running, the markers go back to 0, the cursor is freed and the timer stops.
  if (!dragging_) {
    for (CRulerWnd* ruler : {horizontalRuler_, verticalRuler_})
      if (ruler) ruler->SetMarker(0, 0);
    ClipCursor(nullptr);
    StopTimer(kTimerId);
    timerRunning_ = false;
    return;
  }
  // Moving a whole area does not scroll, since its cursor is already clipped in DragArea.
  if (dragHit_ != kHitMiddle) AutoScrollDuringDrag();
}

void CPreviewWnd::AutoScrollDuringDrag() {
  const int zoom = model_->Zoom();
  // On each tick the cursor is clipped to the page's rectangle on screen.
  const RECT page =
      ScreenRectOf(UiRect{model_->ScrollX(), model_->ScrollY(), model_->ScrollX() + zoom * model_->PageWidth(),
                          model_->ScrollY() + zoom * model_->PageHeight()});
  ClipCursor(&page);
  // Below zoom 2 the view is only clipped, never scrolled.
  if (zoom < 2) return;
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(Handle(), &cursor);
  const RECT client = ClientRect();
  SCROLLINFO across = ScrollInfo(SIF_ALL), down = ScrollInfo(SIF_ALL);
  GetScrollInfo(Handle(), SB_HORZ, &across);
  GetScrollInfo(Handle(), SB_VERT, &down);
  // Only one of right, bottom and left scrolls per tick, in that order of priority; the top check
  // is separate, so at a corner the view can scroll up together with one of the others.
  if (cursor.x >= client.right - kEdgeZone && across.nPos < across.nMax)
    OnScroll(false, SB_LINEDOWN);
  else if (cursor.y >= client.bottom - kEdgeZone && down.nPos < down.nMax)
    OnScroll(true, SB_LINEDOWN);
  else if (cursor.x < kEdgeZone && across.nPos > across.nMin)
    OnScroll(false, SB_LINEUP);
  if (cursor.y < kEdgeZone && down.nPos > down.nMin) OnScroll(true, SB_LINEUP);
}

void CPreviewWnd::Zoom(bool in, POINT point) {
  if (!model_->ZoomAt(in, UiPoint{point.x, point.y})) {
    MessageBeep(MB_OK);
    return;
  }
  ShowBars();
  Invalidate();
  TellRulers();
}

void CPreviewWnd::ShowBars() {
  ShowScrollBar(Handle(), SB_HORZ, model_->HorizontalBarShown());
  ShowScrollBar(Handle(), SB_VERT, model_->VerticalBarShown());
  for (bool vertical : {false, true}) {
    SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_POS);
    // The maximum is given the thickness of the bar that would sit across from it.
    info.nMax = model_->ScrollMaximum(vertical, GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL));
    // The bar position is the negated scroll offset.
    info.nPos = -(vertical ? model_->ScrollY() : model_->ScrollX());
    SetScrollInfo(Handle(), vertical ? SB_VERT : SB_HORZ, &info, TRUE);
  }
}

void CPreviewWnd::OnScroll(bool vertical, int code) {
  SCROLLINFO info = ScrollInfo(SIF_ALL);
  GetScrollInfo(Handle(), vertical ? SB_VERT : SB_HORZ, &info);
  // While the thumb is dragged, nTrackPos holds its live position; otherwise the settled nPos is
  // used.
  const int thumb = code == SB_THUMBTRACK ? info.nTrackPos : info.nPos;
  const int oldX = model_->ScrollX(), oldY = model_->ScrollY();
  const int barSize = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
  // When the model does not scroll, the window, bars and rulers stay as they are.
  if (!model_->Scroll(vertical, code, thumb, barSize)) return;
  // The content is shifted by the change in offsets and the exposed strip invalidated; Update
  // paints it before the rulers are told.
  ScrollWindowEx(Handle(), model_->ScrollX() - oldX, model_->ScrollY() - oldY, nullptr, nullptr, nullptr, nullptr,
                 SW_INVALIDATE);
  SetScrollPos(Handle(), vertical ? SB_VERT : SB_HORZ, -(vertical ? model_->ScrollY() : model_->ScrollX()), TRUE);
  Update();
  TellRulers();
  // Each arrow step is followed by a page step in the same direction; page codes do not recurse
  // further.
  if (code == SB_LINEUP || code == SB_LINEDOWN) OnScroll(vertical, code == SB_LINEUP ? SB_PAGEUP : SB_PAGEDOWN);
}

bool CPreviewWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_RBUTTONDOWN:
      // Coordinates are read as signed 16-bit, so a point left of or above the client area becomes
      // negative.
      if (model_->ToolMode() == 0)
        Zoom(false, POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(message == WM_VSCROLL, LOWORD(wParam));
      return true;
    case WM_SETCURSOR: {
      // Outside the client area the default handling sets the cursor.
      if (LOWORD(lParam) != HTCLIENT) return false;
      if (model_->ToolMode() == 0) {
        SetCursor(LoadCursorA(nullptr, IDC_CROSS));
      } else if (!model_->Current() || !CScanArea(*model_->Current()).SetCursor(Handle(), LOWORD(lParam))) {
        return false;
      }
      // Returning TRUE tells Windows the cursor has been set.
      result = TRUE;
      return true;
    }
    default:
      return false;
  }
}
