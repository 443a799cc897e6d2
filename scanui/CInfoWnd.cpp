/*
 * Draws one line of text on a solid background, placed left, centred or right, and optionally
 * inverted inside a box of the text colour. OnCreate builds a palette from the 256-entry
 * Palette332 table; Draw selects it into both the paint DC and the canvas, and OnDestroy deletes
 * it. SetText and SetTextColour store the value and invalidate, so the change appears on the next
 * paint.
 */
#include "CInfoWnd.h"

#include "Dither332.h"

CInfoWnd::CInfoWnd(const std::string& text, short alignment, COLORREF textColour, COLORREF backColour, bool inverse)
    : textColour_(textColour), backColour_(backColour), text_(text), inverse_(inverse), alignment_(alignment) {}

HWND CInfoWnd::CreateDisplay(HWND parent, const RECT& rect, UINT id) {
  return CreateUi("Infownd", WS_CHILD | WS_VISIBLE, 0, rect, parent, id);
}

bool CInfoWnd::OnCreate() {
  palette_ = CreatePaletteFromTable(reinterpret_cast<const RGBQUAD*>(Palette332()), 256);
  return true;
}

void CInfoWnd::OnDestroy() {
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
}

void CInfoWnd::SetText(const std::string& text) {
  text_ = text;
  Invalidate();
}

void CInfoWnd::SetTextColour(COLORREF colour) {
  textColour_ = colour;
  Invalidate();
}

void CInfoWnd::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  const HDC dc = canvas.Dc();
  // The same palette goes into the screen DC and the offscreen DC, so colours map alike when the
  // canvas is copied to the screen.
  const PaletteSelection paintPalette(paintDc, palette_);
  const PaletteSelection canvasPalette(dc, palette_);
  canvas.Fill(backColour_);
  const HFONT font = CreateFontA(17, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "System");
  const HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SIZE extent{};
  GetTextExtentPoint32A(dc, text_.c_str(), static_cast<int>(text_.size()), &extent);
  const int width = canvas.Width();
  // For a width of 100 and text 40 wide, centred gives x = 30, right gives 60, and any other
  // alignment value gives 0.
  const int x = alignment_ == kCentred ? (width - extent.cx) / 2 : alignment_ == kRight ? width - extent.cx : 0;
  COLORREF colour = textColour_;
  // The box spans the text plus one pixel on each side at full height, and the text takes the
  // complement of the colour; for example, RGB(255, 200, 0) becomes RGB(0, 55, 255).
  if (inverse_) {
    const HBRUSH brush = CreateSolidBrush(textColour_);
    const RECT box{x - 1, 0, x + extent.cx + 1, canvas.Height()};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    colour = RGB(255 - GetRValue(textColour_), 255 - GetGValue(textColour_), 255 - GetBValue(textColour_));
  }
  SetTextColor(dc, colour);
  TextOutA(dc, x, 0, text_.c_str(), static_cast<int>(text_.size()));
  DeleteObject(SelectObject(dc, old));
}
