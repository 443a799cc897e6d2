/*
 * Tests CSkewWand on made-up 24-bit previews: a black picture holding a bright rectangle, upright
 * or turned. Each test calls Reset with the picture, then FindEdge on the pixel block, and only
 * then reads the paper bounds, the padded rectangle or the skew angle. The tests cover upright
 * bounds, angles within a degree for both tilt directions, the whole-picture result when no dark
 * border exists, and the refusal of 8-bit pictures.
 */
#include "CSkewWand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A black 24-bit preview with a white rectangle of half sides a x b at its
// centre, turned by `degrees` (positive: its right side lower, in line order).
struct Preview {
  // Each pixel centre's offset from the picture centre is turned back by the angle into the
  // rectangle's own frame (u, v), and the pixel is lit when |u| <= a and |v| <= b; for width 40
  // and a = 10, dx runs -9.5..9.5 for x 10..29 only.
  Preview(int32_t width, int32_t height, double a, double b, double degrees) {
    EXPECT_EQ(dib.NewPixelBmp(24, height, width, 75, 75), 1);
    const int32_t stride = dib.GetLineByte();
    // Sized by the padded line stride, not the width, and zeroed so the background and any padding
    // bytes are black.
    pixels.assign(static_cast<size_t>(stride) * height, 0);
    const double t = degrees * 3.14159265358979 / 180;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - height / 2.0;
        const double u = dx * std::cos(t) + dy * std::sin(t), v = -dx * std::sin(t) + dy * std::cos(t);
        if (std::fabs(u) <= a && std::fabs(v) <= b) {
          // Three bytes per pixel, all set to 230, so the lit pixels are a light gray rather than
          // pure white.
          for (int c = 0; c < 3; ++c) pixels[static_cast<size_t>(y) * stride + 3 * x + c] = 230;
        }
      }
    }
  }
  CDib dib;
  std::vector<uint8_t> pixels;
};

}  // namespace

TEST(CSkewWand, UprightPaperRectangle) {
  Preview preview(40, 30, 10, 7, 0);  // white at x 10..29, lines 8..21
  CSkewWand wand;
  ASSERT_EQ(wand.Reset(&preview.dib, 0, 5, 30), 1);
  ASSERT_EQ(wand.FindEdge(preview.pixels.data(), 30), 1);
  ASSERT_TRUE(wand.IsFound());
  const CSkewWand::Paper& p = wand.GetPaper();
  EXPECT_EQ(p.leftX, 10);
  EXPECT_EQ(p.rightX, 29);  // the pixel before the first dark one from the right
  EXPECT_EQ(p.topLine, 8);
  EXPECT_EQ(p.bottomLine, 22);  // one past the last paper line
  struct Case {
    int16_t margin;
    int32_t left, top, right, bottom;
  } cases[] = {{0, 10, 8, 29, 22}, {3, 10, 5, 29, 25}, {10, 10, 0, 29, 30}};
  for (const Case& c : cases) {
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    wand.GetRect(&left, &top, &right, &bottom, c.margin);
    EXPECT_EQ(left, c.left) << c.margin;
    EXPECT_EQ(top, c.top) << c.margin;
    EXPECT_EQ(right, c.right) << c.margin;
    EXPECT_EQ(bottom, c.bottom) << c.margin;
  }
  EXPECT_DOUBLE_EQ(wand.CalcSkewAngle(), 0.0);
}

TEST(CSkewWand, SkewAngleOfTiltedPaper) {
  // Both signs at two sizes, so a wrong sign convention would fail.
  for (double degrees : {5.0, -5.0, 12.0, -12.0}) {
    Preview preview(320, 240, 100, 60, degrees);
    CSkewWand wand;
    ASSERT_EQ(wand.Reset(&preview.dib, 0, 5, 30), 1);
    ASSERT_EQ(wand.FindEdge(preview.pixels.data(), 240), 1);
    EXPECT_NEAR(wand.CalcSkewAngle(), degrees, 1.0);
  }
}

TEST(CSkewWand, PictureWithoutDarkBorder) {
  // Half sides of 100 exceed the picture, so rightX and bottomLine fall back to the width and the
  // height.
  Preview preview(20, 4, 100, 100, 0);  // white everywhere
  CSkewWand wand;
  ASSERT_EQ(wand.Reset(&preview.dib, 0, 5, 30), 1);
  ASSERT_EQ(wand.FindEdge(preview.pixels.data(), 4), 1);
  EXPECT_EQ(wand.GetPaper().leftX, 0);
  EXPECT_EQ(wand.GetPaper().rightX, 20);
  EXPECT_EQ(wand.GetPaper().bottomLine, 4);
}

TEST(CSkewWand, OnlyTwentyFourBitPictures) {
  CDib gray;
  // An 8-bit picture passes Reset; only FindEdge refuses it.
  ASSERT_EQ(gray.NewPixelBmp(8, 2, 8, 75, 75), 1);
  std::vector<uint8_t> block(16, 255);
  CSkewWand wand;
  ASSERT_EQ(wand.Reset(&gray, 0, 5, 30), 1);
  EXPECT_EQ(wand.FindEdge(block.data(), 2), 0);
  EXPECT_FALSE(wand.IsFound());
}
