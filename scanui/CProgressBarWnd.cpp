/*
 * Shows a strip with two faces: a text face and a progress face with an orange line, while
 * ProgressBarModel keeps the percent, the face shown and the slide between faces. Pictures 2071
 * and 2070 are loaded and owned here in the standard look or without skins, and are otherwise
 * borrowed from the skin store. Draw first plays a slide when the model is animating and both
 * pictures exist, then paints the current face into the canvas.
 */
#include "CProgressBarWnd.h"


#include "CSkinStore.h"
#include "MessagePump.h"
#include "UiEnvironment.h"
#include "UiPictures.h"


HWND CProgressBarWnd::CreateBar(HWND parent, const RECT& rect) {
  return CreateUi("progbar", WS_CHILD | WS_VISIBLE, 0, rect, parent, kId);
}

bool CProgressBarWnd::OnCreate() {
  const UiEnvironment& environment = ScanUiEnvironment();
  standardUi_ = environment.standardUi;
  // In the standard look, or with no skin store, the pictures are loaded and owned through ownBar_
  // and ownText_; otherwise only pointers from the skin store are kept.
  if (standardUi_ || !environment.skins) {
    ownBar_ = LoadPicture(environment.resources, 2071);
    ownText_ = LoadPicture(environment.resources, 2070);
    barPicture_ = ownBar_.get();
    textPicture_ = ownText_.get();
  } else {
    barPicture_ = environment.skins->Picture(2071, 0);
    textPicture_ = environment.skins->Picture(2070, 0);
  }
  // The font is created once here, deleted in OnDestroy and selected only while a face is drawn.
  font_ = CreateFontA(13, 6, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_MODERN, "System");
  return true;
}

void CProgressBarWnd::OnDestroy() {
  if (font_) DeleteObject(font_);
  font_ = nullptr;
}

void CProgressBarWnd::SetPercent(int percent) {
  model_.SetPercent(percent);
  Invalidate();
}

void CProgressBarWnd::SetText(const std::string& text) {
  text_ = text;
  Invalidate();
}

// Repaints only when the model reports that the face changed.
void CProgressBarWnd::ShowProgressFace() {
  if (model_.ShowProgressFace()) Invalidate();
}

void CProgressBarWnd::ShowTextFace() {
  if (model_.ShowTextFace()) Invalidate();
}

void CProgressBarWnd::DrawTextFace(HDC dc, int width, int height, int y) const {
  if (textPicture_) textPicture_->Draw(dc, POINT{0, 0}, RECT{0, y, width, y + height}, false);
  const HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  // The special edition uses white text, every other edition black.
  SetTextColor(dc, ScanUiEnvironment().specialEdition ? RGB(255, 255, 255) : RGB(0, 0, 0));
  SIZE extent{};
  GetTextExtentPoint32A(dc, text_.c_str(), static_cast<int>(text_.size()), &extent);
  // The text is centred across the width, one pixel below the face's top.
  TextOutA(dc, (width - extent.cx) / 2, y + 1, text_.c_str(), static_cast<int>(text_.size()));
  SelectObject(dc, old);
}

void CProgressBarWnd::DrawProgressFace(HDC dc, int width, int height, int y) const {
  if (barPicture_) barPicture_->Draw(dc, POINT{0, 0}, RECT{0, y, width, y + height}, false);
  // The model turns the percent into a line end in pixels; 0 or less draws no line.
  const int end = model_.LineEnd(width);
  if (end <= 0) return;
  const HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 80, 0));
  const HGDIOBJ old = SelectObject(dc, pen);
  // The line's row differs between the standard and the skinned pictures.
  const int lineY = y + (standardUi_ ? ProgressBarModel::kLineYStandard : ProgressBarModel::kLineYSkinned);
  MoveToEx(dc, 0, lineY, nullptr);
  LineTo(dc, end, lineY);
  DeleteObject(SelectObject(dc, old));
}

void CProgressBarWnd::Slide(const OffscreenBitmap& canvas, HDC paintDc) {
  const int width = canvas.Width(), height = canvas.Height();
  // A strip twice as tall holds the text face on top and the progress face below; each offset
  // blits it to the screen and waits a tick, so the slide runs inside the paint.
  const OffscreenBitmap stack(paintDc, width, 2 * height);
  DrawTextFace(stack.Dc(), width, height, 0);
  DrawProgressFace(stack.Dc(), width, height, height);
  for (int offset : model_.SlideOffsets(height)) {
    BitBlt(paintDc, 0, offset, width, 2 * height, stack.Dc(), 0, 0, SRCCOPY);
    WaitForNextTick();
  }
  model_.SlideDone();
}

void CProgressBarWnd::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  if (model_.Animating() && barPicture_ && textPicture_) Slide(canvas, paintDc);
  // SlideDone is called on every paint, also when no slide was drawn because a picture is missing.
  model_.SlideDone();
  // The face the model now shows is painted into the canvas.
  if (model_.TextFace()) {
    DrawTextFace(canvas.Dc(), canvas.Width(), canvas.Height(), 0);
  } else {
    DrawProgressFace(canvas.Dc(), canvas.Width(), canvas.Height(), 0);
  }
}
