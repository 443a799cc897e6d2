/*
 * Draws a button from up to five state pictures and leaves its behaviour to SkinButtonModel. Each
 * mouse event or hover-timer tick goes to the model, and Apply carries out the ButtonActions it
 * returns: it starts or stops the timer, opens or closes the tooltip, repaints, drives the
 * RepeatTarget and sends WM_COMMAND to the parent. OnCreate builds the polygon region that
 * PointerOver uses for hit-testing. Draw picks the picture for the model's current state and
 * paints any overlays over it.
 */
#include "CSkinButton.h"

#include "CTipWnd.h"
#include "UiEnvironment.h"

// Copies raw pointers to at most five pictures, so the PictureList keeps ownership and must
// outlive the button; a null list leaves every state null.
CSkinButton::CSkinButton(const PictureList* pictures, int kind, bool fitPicture) : model_(kind), fitPicture_(fitPicture) {
  for (size_t s = 0; pictures && s < pictures_.size() && s < pictures->size(); ++s) pictures_[s] = (*pictures)[s].get();
}

HWND CSkinButton::CreateButton(HWND parent, const RECT& rect, UINT id, bool imageButton) {
  return CreateUi(imageButton ? "img button" : "bitmap button", WS_CHILD | WS_VISIBLE, 0, rect, parent, id);
}

bool CSkinButton::OnCreate() {
  // ComputeFit needs the client size, so it runs here, once the window exists.
  ComputeFit();
  const RECT client = ClientRect();
  std::vector<POINT> points;
  const UiEnvironment& environment = ScanUiEnvironment();
  // The skinned UI may supply an outline for each control id. The standard UI, or a skin without
  // GetWindowRgn, gets the client rectangle as a four-point polygon.
  if (!environment.standardUi && environment.skin.GetWindowRgn) {
    short count = 0;
    const POINT* outline = environment.skin.GetWindowRgn(GetDlgCtrlID(Handle()), &count);
    // A null or empty outline leaves points empty, so outline_ stays null and PointerOver falls
    // back to the window rectangle alone.
    if (outline && count > 0) points.assign(outline, outline + count);
  } else {
    points = {{0, 0}, {client.right, 0}, {client.right, client.bottom}, {0, client.bottom}};
  }
  if (!points.empty()) outline_ = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
  return true;
}

void CSkinButton::OnDestroy() {
  CloseTip();
  // The region is used here only for hit-testing, so the button still owns it and deletes it
  // itself.
  if (outline_) DeleteObject(outline_);
  outline_ = nullptr;
}

void CSkinButton::ComputeFit() {
  const RECT client = ClientRect();
  // Fits the normal-state picture into the client area; with no normal picture, a 0×0 size goes to
  // FitRect.
  const SIZE picture = pictures_[kStateNormal] ? pictures_[kStateNormal]->GetSize() : SIZE{0, 0};
  fit_ = FitRect(client.right, client.bottom, picture.cx, picture.cy);
}

void CSkinButton::SetPictures(const std::array<CUiDib*, 5>& pictures) {
  pictures_ = pictures;
  ComputeFit();
  Invalidate();
}

void CSkinButton::SetDown(bool down) {
  // Repaints only when the model reports that the down state changed.
  if (model_.SetDown(down)) Invalidate();
}

void CSkinButton::EnableButton(bool enable) {
  model_.Enable(enable);
  Invalidate();
}

void CSkinButton::SetHighlight(bool highlight) {
  model_.SetHighlight(highlight);
  Invalidate();
}

void CSkinButton::SetTipText(const std::string& text) {
  tipText_ = text;
  model_.SetHasTipText(!text.empty());
}

void CSkinButton::SetOverlays(const std::vector<CUiDib*>* pictures, const std::vector<RECT>* rects) {
  if (!pictures) return;
  // Copies the lists into the button's own storage and points the draw lists at the copies, so the
  // caller's vectors may go away. A null rects list gives no overlays, because Draw stops at the
  // shorter list.
  ownOverlayPictures_ = *pictures;
  ownOverlayRects_ = rects ? *rects : std::vector<RECT>{};
  SetOverlayPointers(&ownOverlayPictures_, &ownOverlayRects_);
}

void CSkinButton::SetOverlayPointers(const std::vector<CUiDib*>* pictures, const std::vector<RECT>* rects) {
  // Keeps the caller's pointers, so those vectors must outlive the button or be replaced; changes
  // to them show on the next paint.
  overlayPictures_ = pictures;
  overlayRects_ = rects;
  Invalidate();
}

bool CSkinButton::PointerOver() const {
  POINT cursor;
  RECT window;
  GetCursorPos(&cursor);
  GetWindowRect(Handle(), &window);
  if (!PtInRect(&window, cursor)) return false;
  // PtInRegion takes window-relative coordinates. A cursor at screen (110, 205) over a window at
  // (100, 200) tests region point (10, 5).
  return !outline_ || PtInRegion(outline_, cursor.x - window.left, cursor.y - window.top);
}

void CSkinButton::CloseTip() {
  if (tip_) DestroyWindow(tip_->Handle());
  tip_ = nullptr;
}

void CSkinButton::Apply(const ButtonActions& actions) {
  // The hover timer feeds PointerOver into the model on each tick; 5 is its period in StartTimer's
  // units.
  if (actions.startTimer) StartTimer(kHoverTimerId, 5);
  if (actions.killTimer) StopTimer(kHoverTimerId);
  if (actions.closeTip) CloseTip();
  if (actions.showTip) {
    // Constructing the CTipWnd creates its popup; ShowAtCursor then sizes and unfolds it next to
    // the cursor.
    tip_ = new CTipWnd(tipText_);
    tip_->ShowAtCursor();
  }
  if (actions.repaint) Invalidate();
  // The control id tells the RepeatTarget which command to repeat while the button is held.
  if (actions.startRepeat && repeat_) repeat_->StartRepeat(GetDlgCtrlID(Handle()));
  if (actions.stopRepeat && repeat_) repeat_->StopRepeat();
  if (actions.command) {
    // SendMessageA runs the parent's handler before returning, with notification code 0 in the
    // high word.
    SendMessageA(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), 0),
                 reinterpret_cast<LPARAM>(Handle()));
  }
}

void CSkinButton::OnTimer(UINT_PTR id) {
  // Also takes ticks of other timer ids while the model says its hover timer is running.
  if (id == kHoverTimerId || model_.HoverTimerRunning()) Apply(model_.Tick(PointerOver()));
}

bool CSkinButton::OnMouseMove(UINT, POINT) {
  Apply(model_.MouseMove());
  return false;
}

bool CSkinButton::OnLButtonDown(UINT, POINT) {
  Apply(model_.LeftDown());
  return true;
}

bool CSkinButton::OnLButtonUp(UINT, POINT) {
  Apply(model_.LeftUp());
  return true;
}

void CSkinButton::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  const int state = model_.State();
  // A state whose picture is missing falls back to the normal picture; with neither, nothing is
  // drawn.
  CUiDib* picture = pictures_[state] ? pictures_[state] : pictures_[kStateNormal];
  if (!picture) return;
  canvas.Fill(RGB(255, 255, 255));
  const PaletteSelection paintPalette(paintDc, picture->GetPalette());
  const PaletteSelection canvasPalette(canvas.Dc(), picture->GetPalette());
  const int W = canvas.Width(), H = canvas.Height();
  // Without a highlighted picture, hover shows as a 2-pixel frame: cyan when highlighted, black
  // when normal.
  if (!pictures_[kStateHighlighted] && (state == kStateHighlighted || state == kStateNormal)) {
    const HPEN pen = CreatePen(PS_INSIDEFRAME, 2, state == kStateHighlighted ? RGB(0, 255, 255) : RGB(0, 0, 0));
    const HGDIOBJ old = SelectObject(canvas.Dc(), pen);
    // On a 40×20 canvas the corners are (0,0), (38,0), (38,18) and (0,18), closed back at (0,0).
    const POINT frame[] = {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}};
    Polyline(canvas.Dc(), frame, 5);
    // Selecting the old pen back returns this pen, which is then deleted.
    DeleteObject(SelectObject(canvas.Dc(), old));
  }
  // With fitPicture_ false the picture is drawn into the whole canvas; otherwise it goes into fit_
  // from ComputeFit.
  const RECT target = fitPicture_ ? RECT{fit_.left, fit_.top, fit_.right, fit_.bottom} : RECT{0, 0, W, H};
  picture->Draw(canvas.Dc(), POINT{0, 0}, target, false);
  // Overlays pair with rectangles by index. Entries past the shorter list are ignored, and null
  // pictures are skipped.
  for (size_t i = 0; overlayPictures_ && overlayRects_ && i < overlayPictures_->size() && i < overlayRects_->size();
       ++i) {
    if ((*overlayPictures_)[i]) (*overlayPictures_)[i]->Draw(canvas.Dc(), POINT{0, 0}, (*overlayRects_)[i], false);
  }
}
