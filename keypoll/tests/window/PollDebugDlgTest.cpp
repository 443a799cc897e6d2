// The polling debug window on the virtual display: the graph's dots where
// the wave model puts them, the statistics, the status-bar panes and the
// window's place.
#include "CPollDebugDlg.h"
#include "MessagePump.h"
#include "PollDebugIds.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// UpdateWindow first, so any pending paint is done before the pixel is read and the read sees the
// latest drawing.
COLORREF Probe(HWND hwnd, int x, int y) {
  UpdateWindow(hwnd);
  const HDC dc = GetDC(hwnd);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return colour;
}

// Counts the pixels in the half-open rectangle that differ from colour; each one goes through
// Probe with its own device context.
int CountOtherThan(HWND hwnd, const RECT& rect, COLORREF colour) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) count += Probe(hwnd, x, y) != colour;
  }
  return count;
}

// The child's screen rectangle in the parent's client coordinates; MapWindowPoints treats the two
// corners as two POINTs.
RECT RectIn(HWND parent, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string Text(HWND dialog, int id) {
  char text[32] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string PaneText(HWND bar, int pane) {
  char text[64] = "";
  SendMessageA(bar, SB_GETTEXTA, WPARAM(pane), LPARAM(text));
  return text;
}

class PollDebugWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog_.Open());
    PumpPending();
  }
  HWND Dialog() const { return dialog_.Handle(); }

  CPollDebugDlg dialog_{GetModuleHandleA(nullptr)};
};

// With n = 479, the 255 at index 479 is outside the line and must not raise REF_MAX. scan[0] = 0
// makes SCAN_MIN 0 and gives an average of 478 * 90 / 479 = 89.8, shown as 89, so the average is
// truncated.
TEST_F(PollDebugWindow, LinesOf120And90ShowTheirStatisticsAndDotsWhereTheModelPutsThem) {
  std::vector<uint8_t> reference(480, 120), scan(480, 90);
  reference[479] = 255;  // beyond n
  scan[0] = 0;
  dialog_.ShowLineStats(reference.data(), scan.data(), 479, 300);
  const struct {
    int id;
    const char* text;
  } stats[] = {{IDC_REF_AVG, "120"}, {IDC_REF_MAX, "120"}, {IDC_REF_MIN, "120"},
               {IDC_SCAN_AVG, "89"}, {IDC_SCAN_MAX, "90"},  {IDC_SCAN_MIN, "0"}};
  for (const auto& s : stats) EXPECT_EQ(Text(Dialog(), s.id), s.text) << s.id;

  const HWND wave = dialog_.Wave().Handle();
  ASSERT_EQ(GetDlgItem(Dialog(), IDC_WAVE), wave);
  RECT client{};
  GetClientRect(wave, &client);
  const WaveView& view = dialog_.Wave().View();
  // Indices 1, 240 and 478 sample the start, middle and last point within n. Halfway between the
  // two dots the background must stay black.
  for (int i : {1, 240, 478}) {
    const WavePoint r = view.Point(i, 120, client.right, client.bottom);
    const WavePoint s = view.Point(i, 90, client.right, client.bottom);
    EXPECT_EQ(Probe(wave, r.x, r.y), CWaveWnd::kReferenceColour) << i;
    EXPECT_EQ(Probe(wave, s.x, s.y), CWaveWnd::kScanColour) << i;
    EXPECT_EQ(Probe(wave, s.x, (r.y + s.y) / 2), RGB(0, 0, 0)) << "between the lines at " << i;
  }
}

TEST_F(PollDebugWindow, PanesShowTheirTextsAndTheLastThreeAreAsWideAsTheirSizingTexts) {
  const HWND bar = dialog_.StatusBar();
  ASSERT_NE(bar, nullptr);
  int edges[CPollDebugDlg::kPanes] = {};
  // SB_GETPARTS returns the pane count and fills each pane's right edge, so edges[i] - edges[i-1]
  // is the width of pane i.
  ASSERT_EQ(SendMessageA(bar, SB_GETPARTS, CPollDebugDlg::kPanes, LPARAM(edges)), CPollDebugDlg::kPanes);
  const auto widths = dialog_.PaneWidths();
  EXPECT_GT(widths[1], widths[2]) << "ten stars against six";
  EXPECT_EQ(widths[2], widths[3]);
  EXPECT_EQ(edges[1] - edges[0], widths[1]);
  EXPECT_EQ(edges[2] - edges[1], widths[2]);
  RECT client{};
  GetClientRect(Dialog(), &client);
  EXPECT_EQ(edges[0], client.right - widths[1] - widths[2] - widths[3]) << "pane 0 takes the rest";

  RECT pane1{};
  SendMessageA(bar, SB_GETRECT, 1, LPARAM(&pane1));
  // Shrinking by 3 pixels keeps the pane border out of the count, so only the face colour and any
  // text are seen.
  InflateRect(&pane1, -3, -3);
  const COLORREF face = Probe(bar, pane1.left, pane1.top);
  EXPECT_EQ(CountOtherThan(bar, pane1, face), 0) << "no text yet";
  const char* texts[] = {"calibrating", "OPTKEY", "0x378", "EPP"};
  for (int pane = 0; pane < CPollDebugDlg::kPanes; ++pane) dialog_.Pane(pane, texts[pane]);
  for (int pane = 0; pane < CPollDebugDlg::kPanes; ++pane) EXPECT_EQ(PaneText(bar, pane), texts[pane]);
  EXPECT_GT(CountOtherThan(bar, pane1, face), 0) << "OPTKEY drawn in pane 1";
}

TEST_F(PollDebugWindow, TheBarSitsBelowTheControlsAtTheBottomCentreOfTheWorkArea) {
  char caption[32] = "";
  GetWindowTextA(Dialog(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Zqpoll Deubg");
  RECT client{};
  GetClientRect(Dialog(), &client);
  const RECT bar = RectIn(Dialog(), dialog_.StatusBar());
  EXPECT_EQ(bar.bottom, client.bottom);
  // The template is 260 by 154 dialog units. MapDialogRect turns them into pixels, and the bar's
  // top must fall exactly there, so the bar is added below the controls instead of covering them.
  RECT templateSize{0, 0, 260, 154};
  MapDialogRect(Dialog(), &templateSize);
  EXPECT_EQ(bar.top, templateSize.bottom) << "the window grew by the bar's height";
  const RECT lowest = RectIn(Dialog(), GetDlgItem(Dialog(), IDC_KEY_POSTED));
  EXPECT_LE(lowest.bottom, bar.top);
  const RECT wave = RectIn(Dialog(), dialog_.Wave().Handle());
  // The placeholder is at 7,7 and is 246 by 84 dialog units. The pixel just above and left of it
  // must be the button face, so the graph draws nothing outside its place.
  RECT place{7, 7, 7 + 246, 7 + 84};
  MapDialogRect(Dialog(), &place);
  EXPECT_TRUE(EqualRect(&wave, &place)) << "the graph covers its placeholder";
  EXPECT_EQ(Probe(Dialog(), place.left - 1, place.top - 1), GetSysColor(COLOR_BTNFACE));

  RECT work{}, window{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(Dialog(), &window);
  EXPECT_EQ(window.bottom, work.bottom);
  // Left and right margins may differ by one pixel when the leftover width is odd.
  EXPECT_LE(std::abs((window.left - work.left) - (work.right - window.right)), 1);
}

// After Close, the handle and the status bar are null. The writes that follow have no window to
// reach, so the test passes if none of them fails.
TEST_F(PollDebugWindow, AClosedWindowTakesNoMoreWrites) {
  dialog_.ShowKeysGot(2);
  dialog_.ShowKeyPosted(4);
  EXPECT_EQ(Text(Dialog(), IDC_KEYS_GOT), "2");
  EXPECT_EQ(Text(Dialog(), IDC_KEY_POSTED), "4");
  dialog_.Close(IDCANCEL);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(dialog_.StatusBar(), nullptr);
  const uint8_t line[6] = {};
  dialog_.Pane(0, "gone");
  dialog_.ShowLineStats(line, line, 6, 300);
  dialog_.ShowKeysGot(1);
}

}  // namespace
