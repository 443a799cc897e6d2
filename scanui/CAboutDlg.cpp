/*
 * Builds and paints the About box. OnInit gathers each text once (product line, connection and
 * model rows, web address, notices) and centres the window. Draw paints the background, then
 * DrawHeader and DrawContents stack lines downward through the shared y_ cursor. The link
 * rectangle set while painting drives the hover colour in OnMouseMove and the open-on-click in
 * OnLButtonDown. The three OEM display switches are asked at each paint.
 */
#include "CAboutDlg.h"

#include <shellapi.h>

#include "CSkinStore.h"
#include "UiEnvironment.h"
#include "ZqStr32.h"
#include "zqoem32.h"

namespace {

// Returns a new font that the caller must delete; each use below deselects and deletes it after
// drawing.
HFONT SystemFont(int height, int weight) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "System");
}

SIZE Extent(HDC dc, const std::string& text) {
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  return extent;
}

void Text(HDC dc, int x, int y, const std::string& text) {
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

CAboutDlg::CAboutDlg() : DrawnDialog(504, "", nullptr) {}

bool CAboutDlg::OnInit() {
  const UiEnvironment& environment = ScanUiEnvironment();
  standardLook_ = environment.standardUi;
  // In the skinned look the caption and frame styles are removed, and SWP_FRAMECHANGED makes the
  // style change take effect.
  if (!standardLook_) {
    const LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
    SetWindowLongPtrA(Handle(), GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME));
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (environment.skins) background_ = environment.skins->Picture(2080, 0);
  }
  icon_ = OEM_GetIconRes(3000);
  ScannerFacts facts;
  // Scanner facts are used only when the query function exists and returns true; otherwise the
  // rows are made without them.
  const bool locked = environment.queryScanner && environment.queryScanner(facts);
  rows_ = MakeAboutRows(locked ? &facts : nullptr, STR_LoadString(2122), STR_LoadString(2123));
  webAddress_ = OEM_LoadString(1004);
  notices_[0] = STR_LoadString(2124);
  notices_[1] = STR_LoadString(2125);
  // OEM_LoadString returns pointers into a ring and a shared buffer, so each text is copied into a
  // std::string at once.
  productLine_ = std::string(OEM_LoadString(1001)) + "  " + OEM_LoadString(1003);
  RECT window{};
  GetWindowRect(Handle(), &window);
  // Centres on the primary screen; for example, a 400-wide window on a 1920-wide screen goes to x
  // = 760.
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return true;
}

void CAboutDlg::Draw(const OffscreenBitmap& canvas, HDC paintDc) {
  canvas.Fill(GetSysColor(COLOR_BTNFACE));
  DrawBackground(background_, canvas, paintDc);
  DrawContents(canvas.Dc(), canvas.Width(), canvas.Height());
}

// y_ must already have been set by DrawHeader. The link rectangle is cleared first so that with
// the web switch off, hover and click find nothing.
void CAboutDlg::DrawContents(HDC dc, int width, int) {
  SetBkMode(dc, TRANSPARENT);
  DrawHeader(dc, width);
  const HFONT font = SystemFont(20, FW_NORMAL);
  const HGDIOBJ old = SelectObject(dc, font);
  // Labels end at a column at two thirds of the width and values start 5 pixels right of it; for
  // example, width 360 puts the column at 240.
  const int column = width * 2 / 3;
  const std::pair<const std::string*, const std::string*> rows[] = {{&rows_.connectionLabel, &rows_.connectionValue},
                                                                    {&rows_.modelLabel, &rows_.modelValue}};
  for (const auto& row : rows) {
    const SIZE label = Extent(dc, *row.first);
    SetTextColor(dc, RGB(0, 0, 0));
    Text(dc, column - label.cx, y_, *row.first);
    SetTextColor(dc, RGB(255, 0, 0));
    Text(dc, column + 5, y_, *row.second);
    // Row height comes from the fixed text "Ag" plus 2 pixels, so it is the same for every row.
    y_ += Extent(dc, "Ag").cy + 2;
  }
  linkRect_ = RECT{};
  if (OEM_ShowWebAddress()) {
    const SIZE link = Extent(dc, webAddress_);
    // The rectangle matches the centred text; for example, width 360 and a 200-wide address give
    // left 80, right 280.
    linkRect_ = RECT{(width - link.cx) / 2, y_, (width + link.cx) / 2, y_ + link.cy};
    DrawCentredLine(dc, webAddress_, width, linkHovered_ ? RGB(0, 0, 255) : RGB(255, 255, 0));
  }
  // Selecting the old font back returns the new one, which is then deleted.
  DeleteObject(SelectObject(dc, old));
  const HFONT small = SystemFont(15, FW_NORMAL);
  const HGDIOBJ oldSmall = SelectObject(dc, small);
  if (OEM_ShowCopyRight()) {
    for (const std::string& line : notices_) DrawCentredLine(dc, line, width, RGB(0, 0, 0));
  }
  if (OEM_ShowCompanyName()) {
    // The company name is fetched once and kept in the member, so later paints no longer depend on
    // the library's ring.
    if (companyName_.empty()) companyName_ = OEM_GetCompanyName();
    DrawCentredLine(dc, companyName_, width, RGB(0, 0, 0));
  }
  DeleteObject(SelectObject(dc, oldSmall));
}

void CAboutDlg::DrawHeader(HDC dc, int width) {
  const HFONT bold = SystemFont(20, FW_BOLD);
  const HGDIOBJ old = SelectObject(dc, bold);
  const SIZE text = Extent(dc, productLine_);
  // Icon and text are centred as one block, with the text starting 34 pixels after the icon's left
  // edge.
  const int left = (width - (34 + text.cx)) / 2;
  if (icon_) DrawIcon(dc, left, 20, icon_);
  SetTextColor(dc, RGB(0, 0, 0));
  Text(dc, left + 34, 23, productLine_);
  const int underline = 23 + text.cy;
  const RECT white{left + 34, underline, left + 34 + text.cx, underline + 1};
  const RECT black{left + 34, underline + 2, left + 34 + text.cx, underline + 5};
  FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  y_ = underline + 12;
  DeleteObject(SelectObject(dc, old));
}

// Each centred line moves y_ down by its own height, so lines stack in call order.
void CAboutDlg::DrawCentredLine(HDC dc, const std::string& text, int width, COLORREF colour) {
  const SIZE extent = Extent(dc, text);
  SetTextColor(dc, colour);
  Text(dc, NoticeLineX(extent.cx, width), y_, text);
  y_ += extent.cy;
}

// Only a change of hover state repaints, and only the link's rectangle.
bool CAboutDlg::OnMouseMove(UINT, POINT point) {
  const bool over = PtInRect(&linkRect_, point) != FALSE;
  if (over != linkHovered_) {
    linkHovered_ = over;
    InvalidateRect(Handle(), &linkRect_, FALSE);
  }
  return true;
}

bool CAboutDlg::OnLButtonDown(UINT, POINT point) {
  // The web address text itself is passed to ShellExecuteA as the target to open.
  if (PtInRect(&linkRect_, point)) ShellExecuteA(Handle(), "open", webAddress_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}
