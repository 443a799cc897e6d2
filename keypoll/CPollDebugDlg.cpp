/*
 * Builds and feeds the key poller's modeless debug dialog. Open creates it, moves it to the bottom
 * centre of the work area and shows it without taking focus. OnInit puts the wave graph over a
 * placeholder control, adds a status bar whose panes are sized from resource texts, and then grows
 * the window so the bar fits below the template. The display calls first check for a window, or
 * for the bar in Pane's case, so before Open they do nothing, and after OnDestroy clears bar_ Pane
 * does nothing.
 */
#include "CPollDebugDlg.h"

#include "LineStats.h"
#include "PollDebugIds.h"
#include "StatusPanes.h"

#include <commctrl.h>

namespace {

// MapWindowPoints with two points turns both corners of the child's screen rectangle into the
// dialog's client coordinates.
RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int TextWidth(HWND window, const char* text) {
  const HDC dc = GetDC(window);
  // The window's own font is selected so the measured text matches what the bar draws; the old
  // object is put back before the DC is released.
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return extent.cx;
}

}  // namespace

CPollDebugDlg::CPollDebugDlg(HINSTANCE resources) : Dialog(resources, IDD_POLL_DEBUG), resources_(resources) {}

CPollDebugDlg::~CPollDebugDlg() { Close(IDCANCEL); }

bool CPollDebugDlg::Open() {
  if (!CreateModeless(nullptr)) {
    OutputDebugStringA("Create Debug Dialog fails\n");
    return false;
  }
  PlaceAtBottomCentre();
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  return true;
}

bool CPollDebugDlg::OnInit() {
  CreateWave();
  CreateStatusBar();
  // The bar must exist first: MakeRoomForBar reads its height and returns early without it.
  MakeRoomForBar();
  return true;
}

void CPollDebugDlg::CreateWave() {
  const HWND place = GetDlgItem(Handle(), IDC_WAVE_PLACE);
  if (!wave_.CreateWave(Handle(), ChildRect(Handle(), place), IDC_WAVE)) {
    OutputDebugStringA("Create Wave Window fails\n");
    return;
  }
  // The placeholder is hidden only after the graph is made, so it stays visible when creation
  // fails.
  ShowWindow(place, SW_HIDE);
}

void CPollDebugDlg::CreateStatusBar() {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  bar_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0, 0, Handle(), nullptr,
                         resources_, nullptr);
  if (!bar_) return;
  const std::array<int, kPanes> widths = PaneWidths();
  std::array<int, kPanes> edges{};
  // SB_SETPARTS takes each pane's right edge, and -1 makes the last pane run to the bar's end.
  // Edges are laid from the right: client right 400 with widths 80, 60, 50 for panes 1 to 3 gives
  // 210, 290, 350, -1, and pane 0's width is never read.
  edges[kPanes - 1] = -1;
  int right = ClientRect().right;
  for (int pane = kPanes - 1; pane > 0; --pane) {
    right -= widths[size_t(pane)];
    edges[size_t(pane - 1)] = right;
  }
  SendMessageA(bar_, SB_SETPARTS, kPanes, reinterpret_cast<LPARAM>(edges.data()));
}

std::array<int, CPollDebugDlg::kPanes> CPollDebugDlg::PaneWidths() const {
  std::array<int, kPanes> widths{};
  for (size_t pane = 0; pane < widths.size(); ++pane) {
    // A stretching pane, or a missing bar, keeps width 0.
    if (kStatusPanes[pane].stretch || !bar_) continue;
    char text[32] = "";
    LoadStringA(resources_, UINT(kStatusPanes[pane].sizingTextId), text, sizeof text);
    // Four system edge widths are added as room around the text.
    widths[pane] = TextWidth(bar_, text) + 4 * GetSystemMetrics(SM_CXEDGE);
  }
  return widths;
}

// The bar goes below the template's controls: the window grows by its height.
void CPollDebugDlg::MakeRoomForBar() {
  if (!bar_) return;
  const RECT bar = ChildRect(Handle(), bar_);
  RECT window{};
  GetWindowRect(Handle(), &window);
  // Only the height grows, by the bar's height; position and z-order stay, and the window is not
  // activated.
  SetWindowPos(Handle(), nullptr, 0, 0, window.right - window.left, window.bottom - window.top + bar.bottom - bar.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // An empty WM_SIZE makes the bar fit itself to the new bottom of the client area.
  SendMessageA(bar_, WM_SIZE, 0, 0);
}

void CPollDebugDlg::PlaceAtBottomCentre() const {
  RECT work{}, window{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(Handle(), &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  // Centred across the work area, with the window's bottom on the work area's bottom; the size
  // stays.
  SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - width) / 2, work.bottom - height, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPollDebugDlg::Pane(int pane, const std::string& text) {
  // An index outside 0..kPanes-1, or a missing bar, is ignored.
  if (bar_ && pane >= 0 && pane < kPanes) SendMessageA(bar_, SB_SETTEXTA, WPARAM(pane), LPARAM(text.c_str()));
}

void CPollDebugDlg::ShowLineStats(const uint8_t* reference, const uint8_t* scan, int n, int fullScale) {
  if (!Handle()) return;
  wave_.SetLines(reference, scan, n, fullScale);
  // Both lines are summed over the same n samples that the graph shows.
  const LineStats r = ComputeLineStats(reference, n), s = ComputeLineStats(scan, n);
  const std::pair<int, int> values[] = {{IDC_REF_AVG, r.average},  {IDC_REF_MAX, r.maximum},
                                        {IDC_REF_MIN, r.minimum},  {IDC_SCAN_AVG, s.average},
                                        {IDC_SCAN_MAX, s.maximum}, {IDC_SCAN_MIN, s.minimum}};
  for (const auto& [id, value] : values) SetNumber(id, value);
}

void CPollDebugDlg::ShowKeysGot(int count) { SetNumber(IDC_KEYS_GOT, count); }

void CPollDebugDlg::ShowKeyPosted(int key) { SetNumber(IDC_KEY_POSTED, key); }

void CPollDebugDlg::SetNumber(int id, int value) const {
  // Values are set as signed numbers, so negatives show with their sign.
  if (Handle()) SetDlgItemInt(Handle(), id, UINT(value), TRUE);
}
