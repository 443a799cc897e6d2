/*
 * Shows a number as digit pictures in cells laid out by DigitCells, plus an optional colour mark.
 * OnCreate takes the pictures from the module's bitmaps (standard look or no skin store) or from
 * skin groups 3000 and 3005, and computes the cells once from the client width. SetValue and
 * SetMode only store and invalidate, and Draw maps the value to picture indexes through
 * DigitPictures.
 */
#include "CDigitWnd.h"

#include "CSkinStore.h"
#include "DigitLayout.h"
#include "UiEnvironment.h"
#include "UiPictures.h"
#include "UiRects.h"

CDigitWnd::CDigitWnd(int pictureBaseId, int value, bool noTrueGray, int digits)
    : pictureBaseId_(pictureBaseId), value_(value), noTrueGray_(noTrueGray), digits_(digits) {}

HWND CDigitWnd::CreateDisplay(HWND parent, const RECT& rect, UINT id) {
  return CreateUi("digit wnd", WS_CHILD | WS_VISIBLE, 0, rect, parent, id);
}

bool CDigitWnd::OnCreate() {
  const UiEnvironment& environment = ScanUiEnvironment();
  if (environment.standardUi || !environment.skins) {
    // Bitmaps 535-544 are the digits 0-9, 531 the minus, 532-534 the colour marks.
    for (int i = 0; i < 11; ++i) own_.push_back(LoadPicture(environment.resources, i < 10 ? 535 + i : 531));
    for (int i = 0; i < 3; ++i) own_.push_back(LoadPicture(environment.resources, 532 + i));
    // Index 10 is the minus picture. own_ holds the loaded pictures and the arrays only point into
    // it, so own_ must stay as long as they are used.
    for (int i = 0; i < 11; ++i) digitPictures_[i] = own_[i].get();
    for (int i = 0; i < 3; ++i) markPictures_[i] = own_[11 + i].get();
  } else {
    for (size_t i = 0; i < digitPictures_.size(); ++i) digitPictures_[i] = environment.skins->Picture(3000, i);
    for (size_t i = 0; i < markPictures_.size(); ++i) markPictures_[i] = environment.skins->Picture(3005, i);
  }
  const RECT client = ClientRect();
  for (const UiRect& cell : DigitCells(client.left, client.right, digits_)) cells_.push_back(ToRect(cell));
  return true;
}

void CDigitWnd::SetValue(int value) {
  value_ = value;
  Invalidate();
}

void CDigitWnd::SetMode(int mode, int colourIndex) {
  mode_ = mode;
  colourIndex_ = colourIndex;
  Invalidate();
}

void CDigitWnd::Draw(const OffscreenBitmap& canvas, HDC) {
  canvas.Fill(RGB(0, 0, 0));
  // The canvas is filled black first, so empty cells and missing pictures stay black.
  const std::vector<int> pictures = DigitPictures(value_, digits_);
  for (size_t i = 0; i < pictures.size() && i < cells_.size(); ++i) {
    if (pictures[i] != kEmptyCell && digitPictures_[pictures[i]]) {
      digitPictures_[pictures[i]]->Draw(canvas.Dc(), POINT{0, 0}, cells_[i], false);
    }
  }
  // The mark shows only in mode 1, when true gray is allowed, for colour index 0 to 2, and only if
  // the layout has the mark cell and its picture exists.
  const bool showMark = mode_ == 1 && !noTrueGray_ && colourIndex_ >= 0 && colourIndex_ < 3;
  if (showMark && kColourMarkCell < static_cast<int>(cells_.size()) && markPictures_[colourIndex_]) {
    markPictures_[colourIndex_]->Draw(canvas.Dc(), POINT{0, 0}, cells_[kColourMarkCell], false);
  }
}
