/*
 * Drives the skinned button, the progress bar and the scan progress window with synthetic
 * messages, then reads pixels back with Probe. Each button state gets a solid picture of its own
 * colour, so the colour at one point tells which state picture is drawn. Hover moves the real
 * cursor before sending a mouse move and the hover timer tick, so the button's hover check sees
 * the new position. The tests create windows with new and do not delete them.
 */
#include <gtest/gtest.h>

#include "CProgressBarWnd.h"
#include "CScanProgressWnd.h"
#include "CSkinButton.h"
#include "UiTestKit.h"

namespace {

// One colour per state: highlighted, down, normal, disabled, on-highlighted.
constexpr COLORREF kStateColours[5] = {RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(128, 128, 128),
                                       RGB(255, 255, 0)};

class SkinButtonWindow : public ::testing::Test {
 protected:
  SkinButtonWindow() : environment_(true) {
    // Pictures are pushed in the order of kStateColours, so picture index i shows
    // kStateColours[i].
    for (COLORREF colour : kStateColours) pictures_.push_back(SolidPicture(8, 8, colour));
  }
  CSkinButton* Make(int kind, const RECT& rect) {
    auto* button = new CSkinButton(&pictures_, kind, false);
    // 2050 is the command id the parent records on a click.
    button->CreateButton(parent_.Handle(), rect, 2050);
    return button;
  }
  // A hover tick with the pointer at the screen point.
  void Hover(CSkinButton* button, POINT screen) {
    SetCursorPos(screen.x, screen.y);
    SendMessageA(button->Handle(), WM_MOUSEMOVE, 0, 0);
    SendMessageA(button->Handle(), WM_TIMER, CSkinButton::kHoverTimerId, 0);
  }

  EnvironmentScope environment_;
  PictureList pictures_;
  TestParent parent_;
};

TEST_F(SkinButtonWindow, StatesShowTheirPicturesAndAClickReachesTheParent) {
  CSkinButton* button = Make(0, RECT{100, 100, 140, 130});
  ASSERT_TRUE(button->Handle());
  // Blue (index 2) is the normal state.
  EXPECT_EQ(Probe(button->Handle(), 20, 15), kStateColours[2]);
  Hover(button, POINT{120, 115});
  EXPECT_EQ(button->State(), kStateHighlighted);
  EXPECT_EQ(Probe(button->Handle(), 20, 15), kStateColours[0]);
  SendMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  EXPECT_EQ(Probe(button->Handle(), 20, 15), kStateColours[1]);
  // The release inside the button is what sends command 2050 to the parent.
  SendMessageA(button->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 15));
  EXPECT_EQ(parent_.commands, std::vector<int>{2050});
  Hover(button, POINT{400, 400});
  EXPECT_EQ(Probe(button->Handle(), 20, 15), kStateColours[2]);
}

TEST_F(SkinButtonWindow, DraggingOutSendsNothingAndDisabledIgnoresPresses) {
  CSkinButton* button = Make(2, RECT{100, 100, 140, 130});
  Hover(button, POINT{120, 115});
  SendMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  // Leaving the button while pressed cancels the click, so the release sends nothing.
  Hover(button, POINT{300, 300});
  SendMessageA(button->Handle(), WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(parent_.commands.empty());
  button->SetDown(true);
  // Disabling shows the grey picture whatever the down state is.
  button->EnableButton(false);
  EXPECT_EQ(Probe(button->Handle(), 20, 15), kStateColours[3]);
  SendMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(button->Handle(), WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(parent_.commands.empty());
  button->EnableButton(true);
  // Re-enabling shows the down picture again, because SetDown(true) was kept while disabled.
  EXPECT_EQ(Probe(button->Handle(), 20, 15), kStateColours[1]) << "the state before disabling comes back";
}

TEST_F(SkinButtonWindow, FrameWithoutAHighlightPicture) {
  // A fitted picture leaves the frame along the edges visible.
  pictures_[0].reset();
  pictures_[2] = SolidPicture(40, 20, kStateColours[2]);
  auto* button = new CSkinButton(&pictures_, 0, true);
  // The third argument true draws a 40 by 20 picture fitted inside a 64 by 48 button.
  button->CreateButton(parent_.Handle(), RECT{100, 100, 164, 148}, 7);
  EXPECT_EQ(Probe(button->Handle(), 0, 20), RGB(0, 0, 0)) << "black frame when normal";
  Hover(button, POINT{130, 124});
  EXPECT_EQ(Probe(button->Handle(), 0, 20), RGB(0, 255, 255)) << "cyan frame when hovered";
  EXPECT_EQ(Probe(button->Handle(), 30, 24), kStateColours[2]);
}

TEST_F(SkinButtonWindow, FittedPictureKeepsItsAspect) {
  pictures_[2] = SolidPicture(40, 20, kStateColours[2]);
  auto* button = new CSkinButton(&pictures_, 0, true);
  button->CreateButton(parent_.Handle(), RECT{100, 100, 164, 148}, 7);
  EXPECT_EQ(button->Fit(), (UiRect{2, 11, 62, 37}));
  EXPECT_EQ(Probe(button->Handle(), 30, 24), kStateColours[2]);
  // Point (30, 5) lies above the fitted rectangle's top of 11, so it shows the white background.
  EXPECT_EQ(Probe(button->Handle(), 30, 5), RGB(255, 255, 255)) << "white outside the fitted picture";
}

TEST(SkinButtonEightBitDisplay, PicturesGoThroughThePalette) {
  // Colours of the 3-3-2 palette come through the dithering unchanged.
  EnvironmentScope environment(true, 8);
  TestParent parent;
  PictureList pictures;
  for (COLORREF colour : {RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 0, 255)}) pictures.push_back(SolidPicture(8, 8, colour));
  // On this display the normal picture is dithered, yet pure 3-3-2 colours must come out exact.
  ASSERT_TRUE(pictures[2]->Dithered());
  auto* button = new CSkinButton(&pictures, 0, false);
  button->CreateButton(parent.Handle(), RECT{100, 100, 140, 130}, 9);
  EXPECT_EQ(Probe(button->Handle(), 20, 15), RGB(0, 0, 255));
  // Only three pictures exist, so this checks that highlighting picks index 0.
  button->SetHighlight(true);
  EXPECT_EQ(Probe(button->Handle(), 20, 15), RGB(0, 255, 0));
}

TEST(ProgressBarWindow, ProgressLineEndsWhereTheModelSays) {
  EnvironmentScope environment(true);
  TestParent parent;
  auto* bar = new CProgressBarWnd;
  ASSERT_TRUE(bar->CreateBar(parent.Handle(), RECT{86, 272, 260, 286}));
  bar->ShowProgressFace();
  bar->SetPercent(150);
  // The bar's client is 174 pixels wide (260 - 86). A percent over 100 still gives a line end of
  // 167.
  const int end = bar->Model().LineEnd(174);
  EXPECT_EQ(end, 167);
  bar->SetPercent(50);
  const int half = bar->Model().LineEnd(174);
  // The orange line stops near LineEnd: orange two pixels before it, not orange three after.
  EXPECT_EQ(Probe(bar->Handle(), half - 2, 12), RGB(255, 80, 0));
  EXPECT_NE(Probe(bar->Handle(), half + 3, 12), RGB(255, 80, 0));
  bar->SetPercent(0);
  EXPECT_NE(Probe(bar->Handle(), 1, 12), RGB(255, 80, 0)) << "no line at 0 %";
}

TEST(ScanProgressWindow, ClearPaintsAndLeavesTheQueueAlone) {
  EnvironmentScope environment(true);
  TestParent parent;
  auto* progress = new CScanProgressWnd;
  ASSERT_TRUE(progress->CreateOver(parent.Handle(), RECT{10, 10, 310, 210}));
  Settle();
  // The posted command checks that Clear paints without pumping the message queue.
  PostMessageA(parent.Handle(), WM_COMMAND, 77, 0);
  progress->Clear();
  EXPECT_TRUE(parent.commands.empty()) << "Clear dispatched a posted command";
  Settle();
  // Settle is what finally dispatches command 77.
  EXPECT_EQ(parent.commands, std::vector<int>{77});
  EXPECT_EQ(Probe(progress->Handle(), 150, 100), RGB(255, 255, 255));

  const std::unique_ptr<CUiDib> lines = SolidPicture(300, 20, RGB(255, 0, 0));
  // The red lines cover the top 20 rows only, leaving the white below.
  progress->ShowLines(lines.get(), 0, 0, 300, 20, 20, 20);
  EXPECT_EQ(Probe(progress->Handle(), 150, 10), RGB(255, 0, 0));
  EXPECT_EQ(Probe(progress->Handle(), 150, 100), RGB(255, 255, 255));

  ShowWindow(progress->Handle(), SW_HIDE);
  // A hidden window must not block waiting for a paint, so Clear and both Zoom calls together stay
  // under 1.5 seconds.
  const DWORD start = GetTickCount();
  progress->Clear();
  progress->Zoom(false, 10);
  progress->Zoom(true, 0);
  EXPECT_LT(GetTickCount() - start, 1500u) << "a hidden window does not wait to paint";
}

}  // namespace
