/*
 * Checks PageImage::LoadBmp against small 24-bit BMPs built in memory. Rows come out top first
 * whether the file stores them bottom-up or top-down, and pixels come back in red, green, blue
 * order. The horizontal dpi is taken from the pixels-per-metre field. A wrong bit depth,
 * compression, truncated data, a missing resolution, a bad signature, zero width or a page wider
 * than the glass are each refused with a non-empty error.
 */
#include "PageImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A 24-bit BMP; pixel (x, y) has red x, green y, blue 7.
std::vector<uint8_t> Bmp(int width, int height, int ppm, bool bottomUp = true) {
  // Rows are padded to a multiple of 4 bytes: width 5 is 15 bytes, stored as 16.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> f(54 + static_cast<size_t>(stride) * height, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  // A negative height marks a top-down file.
  put32(22, static_cast<uint32_t>(bottomUp ? height : -height));
  f[26] = 1;
  f[28] = 24;
  put32(38, static_cast<uint32_t>(ppm));
  put32(42, static_cast<uint32_t>(ppm));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Bottom-up files store page row y at file row height - 1 - y. The bytes are blue, green,
      // red, so red ends up at p[2].
      uint8_t* p = &f[54 + static_cast<size_t>(bottomUp ? height - 1 - y : y) * stride + 3 * x];
      p[0] = 7;
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x);
    }
  return f;
}

TEST(PageImageTest, ReadsRowsTopFirstInEitherOrder) {
  for (bool bottomUp : {true, false}) {
    PageImage page;
    std::string error;
    ASSERT_TRUE(page.LoadBmp(Bmp(5, 3, 11811, bottomUp), error)) << error;
    // 11811 pixels per metre is 300 dots per inch at 39.37 inches to the metre.
    EXPECT_EQ(page.XDpi(), 300);
    // Pixel gives red, green, blue, so (4, 2) reads 4, 2, 7 in both row orders.
    const uint8_t* p = page.Pixel(4, 2);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 7);
  }
}

TEST(PageImageTest, RefusesWhatItCannotLayOnTheGlass) {
  struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"8 bits", [](std::vector<uint8_t>& f) { f[28] = 8; }},
      {"compressed", [](std::vector<uint8_t>& f) { f[30] = 1; }},
      {"truncated", [](std::vector<uint8_t>& f) { f.resize(f.size() - 4); }},
      {"no resolution", [](std::vector<uint8_t>& f) { f[38] = f[39] = f[40] = f[41] = 0; }},
      {"not a BMP", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
      {"no pixels", [](std::vector<uint8_t>& f) { f[18] = f[19] = f[20] = f[21] = 0; }},
  };
  for (const auto& c : cases) {
    // 23622 pixels per metre is 600 dpi, within the glass for a 4-pixel width.
    std::vector<uint8_t> file = Bmp(4, 4, 23622);
    c.damage(file);
    PageImage page;
    std::string error;
    EXPECT_FALSE(page.LoadBmp(file, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  PageImage page;
  std::string error;
  // 3937 pixels per metre is 100 dpi, so 900 pixels make 9 inches.
  EXPECT_FALSE(page.LoadBmp(Bmp(900, 2, 3937), error)) << "9 inches at 100 dpi: wider than the glass";
}

}  // namespace
