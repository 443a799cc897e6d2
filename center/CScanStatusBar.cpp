/*
 * Builds a status bar whose last pane is owner-drawn. Create sizes the panes from the widths of
 * two resource strings. SetState stores the lamp's state and invalidates only that pane. The
 * parent's WM_DRAWITEM must reach DrawItem, which paints either a state bitmap or a coloured lamp.
 */
#include "CScanStatusBar.h"

#include <commctrl.h>

#include "CenterResources.h"
#include "OffscreenBitmap.h"

namespace {

constexpr UINT kStatusBarId = 0xE801;  // the standard status-bar id of dialog programs

int TextWidth(HWND hwnd, HINSTANCE resources, UINT id) {
  char text[64] = "";
  LoadStringA(resources, id, text, sizeof text);
  const HDC dc = GetDC(hwnd);
  // Selects the bar's font, so the text is measured as the bar shows it.
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // Adds 12 pixels of margin beyond the text's extent.
  return size.cx + 12;
}

}  // namespace

CScanStatusBar::~CScanStatusBar() { Destroy(); }

bool CScanStatusBar::Create(HWND parent, const std::string& version) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  hwnd_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)), resources_, nullptr);
  if (!hwnd_) return false;
  RECT client{};
  GetClientRect(parent, &client);
  const int stateWidth = TextWidth(hwnd_, resources_, IDS_STATE_PANE);
  const int versionWidth = version.empty() ? 0 : TextWidth(hwnd_, resources_, IDS_VERSION_PANE);
  statePane_ = version.empty() ? 1 : 2;
  // Edges are the right ends of the parts, with -1 reaching the bar's edge; for example, client
  // 400, state 60 and version 90 give text 0..250, version 250..340 and state 340 to the end.
  int edges[3] = {client.right - stateWidth - versionWidth, client.right - stateWidth, -1};
  // Without a version the second part is the state pane, stretching to the edge, and only two
  // parts are set.
  if (version.empty()) edges[1] = -1;
  SendMessageA(hwnd_, SB_SETPARTS, statePane_ + 1, reinterpret_cast<LPARAM>(edges));
  if (!version.empty()) SendMessageA(hwnd_, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(version.c_str()));
  // Owner-draw with no text makes the state pane come back through DrawItem.
  SendMessageA(hwnd_, SB_SETTEXTA, statePane_ | SBT_OWNERDRAW, 0);
  return true;
}

void CScanStatusBar::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

int CScanStatusBar::Height() const {
  RECT rect{};
  if (hwnd_) GetWindowRect(hwnd_, &rect);
  // Zero before Create or after Destroy.
  return rect.bottom - rect.top;
}

void CScanStatusBar::SetText(const std::string& text) {
  if (hwnd_) SendMessageA(hwnd_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CScanStatusBar::SetState(int state) {
  lamp_.SetState(state);
  if (!hwnd_) return;
  const RECT pane = StatePane();
  // FALSE keeps the old pixels, since either branch of DrawItem covers the whole pane.
  InvalidateRect(hwnd_, &pane, FALSE);
}

RECT CScanStatusBar::StatePane() const {
  RECT rect{};
  if (hwnd_) SendMessageA(hwnd_, SB_GETRECT, statePane_, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

void CScanStatusBar::DrawItem(const DRAWITEMSTRUCT& item) const {
  const RECT& pane = item.rcItem;
  const int width = pane.right - pane.left, height = pane.bottom - pane.top;
  if (pictureMode_) {
    // The bitmap is loaded and freed on each draw, stretched from its own size to the pane's.
    const HBITMAP picture = LoadBitmapA(resources_, MAKEINTRESOURCEA(lamp_.PictureId()));
    const HDC memory = CreateCompatibleDC(item.hDC);
    const HGDIOBJ old = SelectObject(memory, picture);
    BITMAP info{};
    GetObjectA(picture, sizeof info, &info);
    StretchBlt(item.hDC, pane.left, pane.top, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
    return;
  }
  // Lamp mode draws on black off-screen, then copies the whole pane at once.
  OffscreenBitmap image(item.hDC, width, height);
  if (!image.Ok()) return;
  image.Fill(RGB(0, 0, 0));
  const Rgb c = lamp_.Colour();
  const Box lamp = LampBox(Box{0, 0, width, height});
  const RECT rect{lamp.left, lamp.top, lamp.right, lamp.bottom};
  const HBRUSH brush = CreateSolidBrush(RGB(c.red, c.green, c.blue));
  FillRect(image.Dc(), &rect, brush);
  DeleteObject(brush);
  image.CopyTo(item.hDC, pane.left, pane.top);
}
