/*
 * Keeps an owner-drawn list box of key lines. Attach sets a fixed line height through a virtual
 * call that the combo subclass redirects. Lines are added, or replaced by their index. DrawItem
 * paints each line with a background, then the key's colour swatch when the index names a key,
 * then the text and the focus frame.
 */
#include "CKeyColorList.h"

#include "KeyPageLines.h"

namespace {

constexpr int kLineHeight = 18;

}  // namespace

void CKeyColorList::Attach(HWND control) {
  control_ = control;
  // SetLineHeight is virtual, so an attached combo sends its own height messages here.
  SetLineHeight(kLineHeight);
}

void CKeyColorList::SetLineHeight(int height) const { SendMessageA(control_, LB_SETITEMHEIGHT, 0, height); }

void CKeyColorList::AddLine(const std::string& text) const {
  SendMessageA(control_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Replaces a line by deleting it and reinserting it at the same index; deleting drops the
// selection, so it is restored when the replaced line was the selected one.
void CKeyColorList::SetLine(int line, const std::string& text) const {
  const LRESULT selected = SendMessageA(control_, LB_GETCURSEL, 0, 0);
  SendMessageA(control_, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  SendMessageA(control_, LB_INSERTSTRING, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.c_str()));
  if (selected == line) SendMessageA(control_, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

void CKeyColorList::ResetContent() const { SendMessageA(control_, LB_RESETCONTENT, 0, 0); }

void CKeyColorList::DrawItem(const DRAWITEMSTRUCT& item) const {
  const int line = static_cast<int>(item.itemID);
  // An empty list sends itemID -1, which becomes a negative line here, and nothing is drawn.
  if (line < 0) return;
  const HDC dc = item.hDC;
  const bool highlighted = (item.itemState & ODS_SELECTED) && IsWindowEnabled(item.hwndItem);
  const COLORREF background = GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const HBRUSH fill = CreateSolidBrush(background);
  FillRect(dc, &item.rcItem, fill);
  DeleteObject(fill);
  // Only lines whose index is below kKeyCount get a swatch, coloured from kKeyColours at that
  // index.
  if (line < kKeyCount) {
    const Box s = KeySwatch(Box{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom});
    const Rgb c = kKeyColours[line];
    const HBRUSH swatch = CreateSolidBrush(RGB(c.red, c.green, c.blue));
    const HGDIOBJ oldBrush = SelectObject(dc, swatch);
    Rectangle(dc, s.left, s.top, s.right, s.bottom);
    SelectObject(dc, oldBrush);
    DeleteObject(swatch);
  }
  char text[MAX_PATH] = "";
  const bool combo = item.CtlType == ODT_COMBOBOX;
  const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
  const LRESULT length = SendMessageA(item.hwndItem, lengthMessage, item.itemID, 0);
  // Text too long for the buffer is not fetched, so the line shows no text.
  if (length >= 0 && length < MAX_PATH) SendMessageA(item.hwndItem, textMessage, item.itemID, reinterpret_cast<LPARAM>(text));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT textBox = item.rcItem;
  textBox.left += kSwatchWidth;
  DrawTextA(dc, text, -1, &textBox, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}
