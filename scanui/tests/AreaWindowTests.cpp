/*
 * Window-level tests for the selection tracker, the preview window and the rulers. Each test
 * queues mouse or key messages before the call that runs a modal tracking loop, so that loop reads
 * the script and returns. The preview tests build a temporary profile holding a stored area and a
 * recording host, then check pixels, model numbers and what is written back to the profile when
 * the window is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CPreviewWnd.h"
#include "CRulerWnd.h"
#include "CScanArea.h"
#include "UiTestKit.h"

namespace {

constexpr RECT kPreviewRect{104, 67, 261, 273};  // the delivered skin's preview
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Puts the cursor on a client point, so that moves the system makes up at
// capture land where the drag starts.
void PlaceCursor(HWND hwnd, POINT point) {
  ClientToScreen(hwnd, &point);
  SetCursorPos(point.x, point.y);
  Settle(10);
}

// One queued message of a drag script, read by the tracker's loop.
struct ScriptStep {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

void PostMouse(HWND hwnd, UINT message, int x, int y) { PostMessageA(hwnd, message, 0, MAKELPARAM(x, y)); }

TEST(SelectTracker, DragScripts) {
  TestParent parent;
  const HWND hwnd = parent.Handle();
  struct Case {
    const char* name;
    std::vector<ScriptStep> script;
    bool changed;
    UiRect rect;
  } cases[] = {
      {"escape restores", {{WM_MOUSEMOVE, 0, MAKELPARAM(90, 90)}, {WM_KEYDOWN, VK_ESCAPE, 0}}, false, {20, 20, 60, 60}},
      {"right button cancels",
       {{WM_MOUSEMOVE, 0, MAKELPARAM(90, 90)}, {WM_RBUTTONDOWN, 0, 0}},
       false,
       {20, 20, 60, 60}},
      {"no movement", {{WM_LBUTTONUP, 0, MAKELPARAM(62, 62)}}, false, {20, 20, 60, 60}},
      {"past the opposite corner",
       {{WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)}, {WM_LBUTTONUP, 0, MAKELPARAM(5, 5)}},
       true,
       {20, 20, 30, 30}},
      {"resize by 7",
       {{WM_MOUSEMOVE, 0, MAKELPARAM(69, 62)}, {WM_LBUTTONUP, 0, MAKELPARAM(69, 62)}},
       true,
       {20, 20, 67, 60}},
  };
  // A fresh geometry and tracker for each case keep the cases independent of each other.
  for (const Case& c : cases) {
    TrackerGeometry geometry(UiRect{20, 20, 60, 60}, kScanAreaStyle);
    CSelectTracker tracker(geometry);
    Settle(10);
    PlaceCursor(hwnd, POINT{62, 62});
    // The messages are posted before Track, so they are already queued when its loop starts.
    for (const ScriptStep& step : c.script) PostMessageA(hwnd, step.message, step.wParam, step.lParam);
    EXPECT_EQ(tracker.Track(hwnd, POINT{62, 62}, false, nullptr), c.changed) << c.name;
    EXPECT_EQ(geometry.Rect(), c.rect) << c.name;
    // Every way of ending a drag must give the capture back.
    EXPECT_EQ(GetCapture(), nullptr) << c.name;
  }
  // Another window holding the capture makes Track refuse the drag and leave that capture alone.
  TestParent other;
  SetCapture(other.Handle());
  TrackerGeometry geometry(UiRect{20, 20, 60, 60}, kScanAreaStyle);
  EXPECT_FALSE(CSelectTracker(geometry).Track(hwnd, POINT{62, 62}, false, nullptr)) << "another window has capture";
  EXPECT_EQ(GetCapture(), other.Handle());
  ReleaseCapture();
}

// Counts the copies to variations and keeps the last width shown, with connected deciding whether
// areas are saved.
class RecordingHost : public PreviewHost {
 public:
  bool connected = false;
  int shownWidth = -1, copies = 0;
  bool ScannerConnected() override { return connected; }
  void ShowAreaSize(int width, int, double) override { shownWidth = width; }
  void ShowRequest(const ScanRequest&) override {}
  void LoadPreviewCache() override {}
  void SavePreviewCache() override {}
  void Refresh(bool, bool) override {}
  void CopyToVariations(const ScanRequest&) override { ++copies; }
  void ApplyAutoArea(bool) override {}
};

// A scanui.ini of its own in the temporary folder, removed afterwards.
class TempProfile {
 public:
  // The file is removed first, so values from an earlier run cannot leak into this one.
  TempProfile() : profile(TempPath("zq_area_tests.ini")) { std::remove(profile.Path().c_str()); }
  ~TempProfile() { std::remove(profile.Path().c_str()); }
  IniProfile profile;
};

class PreviewWindowTest : public testing::Test {
 protected:
  // Stores two areas with the second active; the keys numbered 1 describe Areas()[1], as
  // AreasDrawnWhereTheModelPutsThem shows.
  void SetUp() override {
    ini.profile.WriteInt("scan_rect", "RectCount", 2);
    ini.profile.WriteInt("scan_rect", "ActiveRect", 1);
    ini.profile.WriteString("scan_rect", "ScanParam1", "1,1,1,0,0,300,25,25,25,25,0,2,128,0,0,0,829,1170");
    ini.profile.WriteInt("scan_rect", "RectXOffset1", 50);
    ini.profile.WriteInt("scan_rect", "RectYOffset1", 60);
    ini.profile.WriteInt("scan_rect", "RectWidth1", 60);
    ini.profile.WriteInt("scan_rect", "RectHeight1", 80);
    PreviewServices services;
    services.profile = &ini.profile;
    services.host = &host;
    preview = new CPreviewWnd(services);
    ASSERT_TRUE(preview->CreatePreview(parent.Handle(), kPreviewRect));
  }
  void TearDown() override {
    if (IsWindow(hwnd())) DestroyWindow(hwnd());
  }
  HWND hwnd() const { return preview->Handle(); }
  const ScanAreaModel& Area(int i) const { return *preview->Model().Areas()[i]; }
  static POINT Centre(const UiRect& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

  EnvironmentScope environment{true};
  TempProfile ini;
  TestParent parent;
  RecordingHost host;
  CPreviewWnd* preview = nullptr;
};

TEST_F(PreviewWindowTest, AreasDrawnWhereTheModelPutsThem) {
  ASSERT_EQ(preview->Model().Areas().size(), 2u);
  EXPECT_EQ(preview->Model().ActiveIndex(), 1);
  // 60 pixels of 157 is 8.79 cm of 23, which is 3.46 inches, shown as 346.
  EXPECT_EQ(host.shownWidth, 346) << "60 pixels of 157 for 23 cm, in hundredths of an inch";
  const ScanAreaModel& selected = Area(1);
  EXPECT_EQ(selected.numbers, (AreaNumbers{60, 80, 50, 60}));
  // The handle's centre comes from the area's own tracker geometry, so the drawing is checked
  // against the model.
  const POINT handle = Centre(selected.Tracker().HandleRect(2));
  EXPECT_EQ(Probe(hwnd(), handle.x, handle.y), kBlack) << "the selected area's handle";
  const POINT inside = Centre(selected.Tracker().Rect());
  EXPECT_EQ(Probe(hwnd(), inside.x, inside.y), kWhite);
  const UiRect other = Area(0).Tracker().TrueRect();
  // At least 10 black pixels along the top 4 rows show the hatched border of the unselected area.
  EXPECT_GT(CountColour(hwnd(), RECT{other.left, other.top, other.right, other.top + 4}, kBlack), 10)
      << "the hatched border of the other area";
  const POINT otherCorner = Centre(Area(0).Tracker().HandleRect(0));
  EXPECT_EQ(CountColour(hwnd(), RECT{otherCorner.x - 2, otherCorner.y - 2, otherCorner.x + 3, otherCorner.y + 3},
                        kBlack) < 25,
            true)
      << "no solid handle on an area that is not selected";
  // The line is placed through the handle, so both the line and the area drawn above it can be
  // probed on the same row.
  preview->SetPreviewLine(handle.y);
  EXPECT_EQ(Probe(hwnd(), 2, handle.y), RGB(255, 0, 0)) << "the preview line over white";
  EXPECT_EQ(Probe(hwnd(), handle.x, handle.y), kBlack) << "the areas are drawn over the line";
}

TEST_F(PreviewWindowTest, HandleDragChangesTheSizeByTheDistance) {
  const ScanAreaModel& area = Area(1);
  const AreaNumbers before = area.numbers;
  const POINT handle = Centre(area.Tracker().HandleRect(2));
  // A drag of 0 and a drag of 9 pixels check that the size changes by exactly the distance while
  // the position stays.
  for (int d : {0, 9}) {
    PlaceCursor(hwnd(), handle);
    PostMouse(hwnd(), WM_MOUSEMOVE, handle.x + d, handle.y + d);
    PostMouse(hwnd(), WM_LBUTTONUP, handle.x + d, handle.y + d);
    // SendMessageA runs the down handler and its tracking loop at once, and that loop reads the
    // move and release posted above.
    SendMessageA(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(handle.x, handle.y));
    EXPECT_EQ(area.numbers.width, before.width + d);
    EXPECT_EQ(area.numbers.height, before.height + d);
    EXPECT_EQ(area.numbers.x, before.x);
  }
  // Both drags, including the one that moved nothing, count one copy to the variations each.
  EXPECT_EQ(host.copies, 2);
}

TEST_F(PreviewWindowTest, ClickInsideAnotherAreaSelectsIt) {
  const POINT inside = Centre(Area(0).Tracker().Rect());
  PlaceCursor(hwnd(), inside);
  PostMouse(hwnd(), WM_LBUTTONUP, inside.x, inside.y);
  SendMessageA(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  EXPECT_EQ(preview->Model().ActiveIndex(), 0);
  EXPECT_TRUE(Area(0).Selected());
  EXPECT_FALSE(Area(1).Selected());
}

TEST_F(PreviewWindowTest, AreasSavedOnlyWhenConnected) {
  // The added area makes a third one, which the profile should only show after a connected run.
  preview->AddScanArea(nullptr, 0, 0, 0, 0, 1);
  DestroyWindow(hwnd());
  EXPECT_EQ(ini.profile.GetInt("scan_rect", "RectCount", 0), 2) << "not connected: nothing saved";
  // The AutoEdge key is written even though the scanner is not connected.
  EXPECT_EQ(ini.profile.GetInt("main_control", "AutoEdge", -1), 1);

  PreviewServices services;
  services.profile = &ini.profile;
  services.host = &host;
  host.connected = true;
  // The same profile and host are reused with connected set, so the counts below reflect this run
  // only.
  preview = new CPreviewWnd(services);
  ASSERT_TRUE(preview->CreatePreview(parent.Handle(), kPreviewRect));
  preview->AddScanArea(nullptr, 0, 0, 0, 0, 1);
  DestroyWindow(hwnd());
  EXPECT_EQ(ini.profile.GetInt("scan_rect", "RectCount", 0), 3);
  // The area just added becomes the active one, and the stored area keeps its width of 60.
  EXPECT_EQ(ini.profile.GetInt("scan_rect", "ActiveRect", 0), 2);
  EXPECT_EQ(ini.profile.GetInt("scan_rect", "RectWidth1", 0), 60);
}

TEST_F(PreviewWindowTest, ZoomToolScrollsAndTellsTheRulers) {
  auto* ruler = new CRulerWnd(&ini.profile, preview);
  ASSERT_TRUE(ruler->CreateRuler(parent.Handle(), RECT{86, 66, 104, 272}, true));
  preview->SetRulers(nullptr, ruler);
  preview->SetToolMode(0);
  // In tool mode 0, a click at 40, 50 doubles the zoom and scrolls the linked ruler to the click's
  // y of -50.
  SendMessageA(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 50));
  EXPECT_EQ(preview->Model().Zoom(), 2);
  EXPECT_EQ(ruler->Model().Zoom(), 2);
  EXPECT_EQ(ruler->Model().ScrollY(), -50);
  const int before = preview->Model().ScrollY();
  SendMessageA(hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(preview->Model().ScrollY(), before - 25) << "an arrow click moves 25 pixels";
  EXPECT_EQ(ruler->Model().ScrollY(), before - 25);
  DestroyWindow(ruler->Handle());
}

TEST(RulerWindow, TicksAndTheStoredMarker) {
  EnvironmentScope environment(true);
  TempProfile ini;
  TestParent parent;
  auto* horizontal = new CRulerWnd(&ini.profile, nullptr);
  ASSERT_TRUE(horizontal->CreateRuler(parent.Handle(), RECT{103, 49, 260, 67}, false));
  horizontal->SetUnit(false);
  const RulerModel& model = horizontal->Model();
  // At 157 pixels for 23 cm, 5 cm falls at pixel 34 and 1 cm at pixel 6.
  const int five = static_cast<int>(5 * 157 / 23.0), one = static_cast<int>(157 / 23.0);
  EXPECT_EQ(Probe(horizontal->Handle(), five, 17), kWhite) << "the long tick at 5 cm";
  EXPECT_EQ(Probe(horizontal->Handle(), five, 18 - model.Scale().longLength + 1), kWhite);
  EXPECT_EQ(Probe(horizontal->Handle(), one, 18 - model.Scale().shortLength), kBlack) << "above the short tick";
  EXPECT_EQ(Probe(horizontal->Handle(), one + 2, 17), kBlack);
  EXPECT_GT(CountNonBlack(horizontal->Handle(), RECT{five + 1, 0, five + 12, 10}), 3) << "the label 5";

  // The stored position is in thousandths, so 120500 reads back as 120.5.
  ini.profile.WriteInt("main_control", "PreviewYPos", 120500);
  auto* vertical = new CRulerWnd(&ini.profile, nullptr);
  ASSERT_TRUE(vertical->CreateRuler(parent.Handle(), RECT{86, 66, 104, 272}, true));
  EXPECT_DOUBLE_EQ(vertical->Model().Position(), 120.5);
  EXPECT_EQ(Probe(vertical->Handle(), 5, 118), RGB(255, 255, 0)) << "the position marker";
  vertical->SetPositionInches(2.0);
  DestroyWindow(vertical->Handle());
  // The ruler is 206 pixels high; 2 inches gives 206 * 2 / 12 * 1000, which is 34333 after
  // rounding, saved when the ruler is destroyed.
  EXPECT_EQ(ini.profile.GetInt("main_control", "PreviewYPos", 0), static_cast<int>(206 * 2.0 / 12 * 1000 + 0.5));
}

}  // namespace
