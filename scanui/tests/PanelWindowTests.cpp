/*
 * Creates three panel windows under a test parent and checks what they paint by sampling their
 * pixels. The windows are a digit display, a histogram with its threshold line, and a label of
 * centred text. Each window is created through CreateDisplay with a rectangle and id, and then
 * changed through its setters. CountNonBlack and Probe read the painted result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CDigitWnd.h"
#include "CGammaWnd.h"
#include "CInfoWnd.h"
#include "UiTestKit.h"

namespace {

TEST(DigitWindow, DigitsInTheModelsCells) {
  EnvironmentScope environment(true);
  TestParent parent;
  // Value -12 in 4 cells: units 2 and tens 1 are drawn, cell 2 stays empty and cell 3 holds the
  // minus.
  auto* digits = new CDigitWnd(3001, -12, false, 4);
  ASSERT_TRUE(digits->CreateDisplay(parent.Handle(), RECT{58, 145, 125, 169}, 3000));
  const std::vector<RECT>& cells = digits->Cells();
  ASSERT_EQ(cells.size(), 4u);
  // Cells run from right to left: the units cell sits at x 54 and the last cell at x 0.
  EXPECT_EQ(cells[0].left, 54);
  EXPECT_EQ(cells[3].left, 0);
  EXPECT_GT(CountNonBlack(digits->Handle(), cells[0]), 20) << "units";
  EXPECT_GT(CountNonBlack(digits->Handle(), cells[1]), 20) << "tens";
  EXPECT_EQ(CountNonBlack(digits->Handle(), cells[2]), 0) << "empty cell";
  EXPECT_GT(CountNonBlack(digits->Handle(), cells[3]), 20) << "minus";
  // 5 needs only the units cell, so the tens digit and the minus are cleared.
  digits->SetValue(5);
  EXPECT_EQ(CountNonBlack(digits->Handle(), cells[1]), 0);
  EXPECT_EQ(CountNonBlack(digits->Handle(), cells[3]), 0);
  digits->SetMode(1, 0);
  // After SetMode(1, 0) the test expects red 6 pixels into the leftmost cell, at height 12.
  EXPECT_EQ(Probe(digits->Handle(), cells[3].left + 6, 12), RGB(255, 0, 0)) << "the red mark";
}

TEST(GammaWindow, ThresholdLineAndHistogram) {
  EnvironmentScope environment(true);
  TestParent parent;
  std::vector<double> histogram(256, 0.0);
  // A single nonzero level, so exactly one bar is drawn.
  histogram[64] = 100;
  CGammaWnd::Values values;
  values.histogram = histogram.data();
  values.mode = 7;
  values.threshold = 0;
  auto* gamma = new CGammaWnd(values);
  ASSERT_TRUE(gamma->CreateDisplay(parent.Handle(), RECT{0, 0, 128, 100}, 3001));
  // 256 levels across 128 pixels put level 64 at x 32; x 33 stands for level 66, which is 0, so it
  // stays black.
  EXPECT_EQ(Probe(gamma->Handle(), 32, 50), RGB(90, 90, 90)) << "the bar of level 64";
  EXPECT_EQ(Probe(gamma->Handle(), 33, 50), RGB(0, 0, 0));
  int yellow = 0;
  // Counts yellow pixels down column 2; the line is dotted, so only more than 10 are required, not
  // the full height.
  for (int y = 1; y < 99; ++y) yellow += Probe(gamma->Handle(), 2, y) == RGB(255, 255, 0);
  EXPECT_GT(yellow, 10) << "dotted threshold line at x 2";
  // A resolution span below 30 dpi must not divide by zero.
  gamma->SetValues(0, 300, 0, 0);
  UpdateWindow(gamma->Handle());
  gamma->SetValues(1, 200, 100, 50);
  EXPECT_GT(CountNonBlack(gamma->Handle(), RECT{10, 10, 118, 90}), 50) << "exposure texts";
}

TEST(InfoWindow, CentredText) {
  EnvironmentScope environment(true);
  TestParent parent;
  // The text in a 200-pixel-wide label is expected to leave its first 30 pixels black and fill the
  // middle from x 70 to 130.
  auto* info = new CInfoWnd("Resolution", CInfoWnd::kCentred, RGB(255, 255, 255), RGB(0, 0, 0), false);
  ASSERT_TRUE(info->CreateDisplay(parent.Handle(), RECT{0, 0, 200, 20}, 3002));
  EXPECT_EQ(CountNonBlack(info->Handle(), RECT{0, 0, 30, 20}), 0);
  EXPECT_GT(CountNonBlack(info->Handle(), RECT{70, 0, 130, 20}), 20);
}

}  // namespace
