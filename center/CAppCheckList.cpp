/*
 * Drives an owner-drawn list box whose rows each show a check box, an icon and a text, keeping a
 * vector of line records in the same order as the box's strings. Every add, remove and reset
 * changes the vector and, once the box exists, the box at the same index, so a row index means the
 * same line in both. DrawItem reads the mark and icon from the vector and the text from the box.
 * OnButtonDown and OnSpace move the single mark through SetCheckedOnly, which repaints, and icons
 * taken from the shell are destroyed when their line goes.
 */
#include "CAppCheckList.h"

#include "KeyPageLines.h"

namespace {

RECT ToRect(const Box& b) { return RECT{b.left, b.top, b.right, b.bottom}; }

}  // namespace

SHFILEINFOA ShellInfo(const std::string& path) {
  SHFILEINFOA info{};
  // Without SHGFI_SMALLICON this asks for the large icon; on failure info stays zeroed, so the
  // name is empty and the icon null.
  SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_ICON);
  return info;
}

bool CAppCheckList::Create(HWND parent, const RECT& rect, int id) {
  // Owner-drawn fixed rows make the box send WM_DRAWITEM to the parent, which passes it to
  // DrawItem; LBS_HASSTRINGS keeps each text in the box so DrawItem can read it back with
  // LB_GETTEXT; LBS_WANTKEYBOARDINPUT sends key presses to the parent as WM_VKEYTOITEM for
  // forwarding.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                      LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT;
  list_ = CreateWindowExA(0, "LISTBOX", "", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleA(nullptr), nullptr);
  if (!list_) return false;
  SendMessageA(list_, WM_SETFONT, SendMessageA(parent, WM_GETFONT, 0, 0), FALSE);
  SendMessageA(list_, LB_SETITEMHEIGHT, 0, kCheckLineHeight);
  return true;
}

void CAppCheckList::AddItem(const std::string& text, HICON icon) { AddLine(text, Line{icon, false, false}); }

void CAppCheckList::AddPath(const std::string& path) {
  SHFILEINFOA info{};
  SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON);
  // ownIcon is set only when the shell returned an icon, so FreeIcon destroys shell icons but
  // never an icon handed to AddItem.
  AddLine(info.szDisplayName, Line{info.hIcon, info.hIcon != nullptr, false});
}

void CAppCheckList::AddLine(const std::string& text, const Line& line) {
  lines_.push_back(line);
  if (list_) SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CAppCheckList::FreeIcon(const Line& line) const {
  if (line.ownIcon) DestroyIcon(line.icon);
}

void CAppCheckList::RemoveItem(int line) {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return;
  FreeIcon(lines_[line]);
  lines_.erase(lines_.begin() + line);
  if (list_) SendMessageA(list_, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
}

void CAppCheckList::ResetContent() {
  for (const Line& line : lines_) FreeIcon(line);
  lines_.clear();
  if (list_) SendMessageA(list_, LB_RESETCONTENT, 0, 0);
}

int CAppCheckList::GetCheckedIndex() const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].checked) return static_cast<int>(i);
  }
  return 0;
}

void CAppCheckList::SetCheckedOnly(int line) {
  // Any index outside 0 to size − 1, such as −1, clears every mark; the repaint does not erase
  // because DrawItem fills each row itself.
  for (size_t i = 0; i < lines_.size(); ++i) lines_[i].checked = static_cast<int>(i) == line;
  if (list_) InvalidateRect(list_, nullptr, FALSE);
}

int CAppCheckList::Selected() const { return list_ ? static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0)) : -1; }

void CAppCheckList::Select(int line) const {
  if (list_) SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

void CAppCheckList::DrawItem(const DRAWITEMSTRUCT& item) const {
  const int index = static_cast<int>(item.itemID);
  // itemID is (UINT)−1 when the box draws focus with no rows; the cast makes it −1, so that case
  // is skipped.
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  const HDC dc = item.hDC;
  const Box lineBox{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
  const CheckLineLayout l = LayOutCheckLine(lineBox);
  const HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
  FillRect(dc, &item.rcItem, window);
  RECT check = ToRect(l.checkBox);
  DrawFrameControl(dc, &check, DFC_BUTTON,
                   DFCS_BUTTONCHECK | DFCS_FLAT | (lines_[index].checked ? DFCS_CHECKED : 0));
  if (lines_[index].icon) {
    DrawIconEx(dc, l.icon.left, l.icon.top, lines_[index].icon, 16, 16, 0, window, DI_NORMAL);
  }
  char text[MAX_PATH] = "";
  const LRESULT length = SendMessageA(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
  // The text is copied only when it fits with its terminator; a longer text draws as empty.
  if (length >= 0 && length < MAX_PATH) SendMessageA(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
  const bool disabled = !IsWindowEnabled(item.hwndItem) || (item.itemState & ODS_DISABLED);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  SIZE extent{};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
  // Centres the text line on the check box: with text 16 pixels high and a box 14 pixels high, (14
  // − 16) / 2 puts the text 1 pixel above the box; the highlight covers only the text's extent,
  // not the whole row.
  RECT textBox{l.textLeft, l.checkBox.top + (kCheckBoxSize - extent.cy) / 2, l.textLeft + extent.cx,
               l.checkBox.top + (kCheckBoxSize - extent.cy) / 2 + extent.cy};
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // Gray for a disabled box or row wins over the selection text colour, while the background still
  // shows the highlight.
  SetTextColor(dc, disabled ? RGB(128, 128, 128) : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ExtTextOutA(dc, textBox.left, textBox.top, ETO_OPAQUE, &textBox, text, static_cast<UINT>(lstrlenA(text)), nullptr);
  if (selected && (item.itemState & ODS_FOCUS)) DrawFocusRect(dc, &textBox);
}

bool CAppCheckList::OnButtonDown(POINT point) {
  if (!list_) return false;
  const LRESULT hit = SendMessageA(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  // LB_ITEMFROMPOINT puts the nearest row in the low word and a nonzero high word when the point
  // lies outside the client area.
  const int line = LOWORD(hit);
  if (HIWORD(hit) || line >= static_cast<int>(lines_.size())) return false;
  RECT r{};
  SendMessageA(list_, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
  if (!InClickArea(LayOutCheckLine(Box{r.left, r.top, r.right, r.bottom}), point.x, point.y)) return false;
  // Beeps for any click inside the check area, including one on the line already marked, which
  // changes nothing and returns false.
  MessageBeep(MB_OK);
  if (lines_[line].checked) return false;
  Select(line);
  SetCheckedOnly(line);
  return true;
}

void CAppCheckList::OnSpace() {
  const int line = Selected();
  if (line >= 0 && line < static_cast<int>(lines_.size()) && !lines_[line].checked) SetCheckedOnly(line);
}
