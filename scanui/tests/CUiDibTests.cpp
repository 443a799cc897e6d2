/*
 * Checks how CUiDib reads a packed DIB and sets it up for the display depth that EnvironmentScope
 * fakes. Prepare builds DisplayInfo: a header, a colour table and maybe a palette. Which one it
 * builds depends on the picture's bit depth and the display's. The tests also cover pictures built
 * from a bare header through AllocBits, and drawing into a memory DC.
 */
#include "CUiDib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Dither332.h"
#include "UiTestKit.h"

namespace {

// A packed DIB of 2 by 2 pixels with `entries` colour-table entries
// (biClrUsed) of which entry i is (i, i, i); pixel bytes follow the table.
std::vector<uint8_t> PackedDib(uint16_t bits, uint32_t clrUsed, uint32_t entries) {
  // 16 pixel bytes cover 2 rows of 2 pixels at up to 24 bits (2 × 3 = 6 bytes, padded to 8 per
  // row); 0xAB fills every byte not written so unset slots are not zero.
  std::vector<uint8_t> block(40 + 4 * entries + 16, 0xAB);
  BITMAPINFOHEADER header{40, 2, 2, 1, bits, BI_RGB, 0, 0, 0, clrUsed, 0};
  std::memcpy(block.data(), &header, sizeof header);
  for (uint32_t i = 0; i < entries; ++i) {
    const RGBQUAD entry{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    std::memcpy(block.data() + 40 + 4 * i, &entry, 4);
  }
  return block;
}

TEST(CUiDib, PackedPictureHonoursAShortColourTable) {
  std::vector<uint8_t> dib = PackedDib(8, 4, 4);
  EnvironmentScope environment(true);
  CUiDib picture(dib.data());
  // With biClrUsed 4, the rows start 40 + 4 × 4 = 56 bytes into the block rather than after a full
  // 256-entry table.
  EXPECT_EQ(picture.Bits(), dib.data() + 40 + 16) << "the rows start behind the 4 entries";
  // The colour count follows the 8-bit depth, not the 4 entries the picture carries.
  EXPECT_EQ(picture.GetColorCount(), 256);
  ASSERT_TRUE(picture.Prepare());
  const BITMAPINFO* info = picture.DisplayInfo();
  EXPECT_EQ(info->bmiColors[3].rgbRed, 3);
  EXPECT_EQ(info->bmiColors[4].rgbRed, 0) << "entries the picture lacks stay empty";
}

TEST(CUiDib, DisplaySetUpByColourCountAndDisplayDepth) {
  struct Case {
    uint16_t bits;
    int displayBits;
    uint16_t shownBits;
    uint32_t used;
    bool dithered;
    // tableRed1 of -1 skips the colour-table check, as in the 24-bit picture on a 24-bit display,
    // which gets no table.
    int tableRed1;  // red of entry 1: 1 from the picture, 255 black-and-white, 0 for 3-3-2 (blue level 1)
    bool palette;
  } cases[] = {
      {24, 8, 8, 256, true, 0, true},    {24, 24, 24, 0, false, -1, false}, {1, 8, 1, 2, false, 255, false},
      {1, 24, 1, 2, false, 255, false},  {4, 8, 4, 16, false, 1, true},     {4, 32, 4, 16, false, 1, true},
      {8, 8, 8, 256, false, 1, true},    {8, 16, 8, 256, false, 1, true},
  };
  for (const Case& c : cases) {
    // Each case fakes its own display depth; for example, 24 bits on an 8-bit display is expected
    // to be dithered into 256 entries with a palette, and 1 bit on any display keeps 2
    // black-and-white entries and no palette.
    EnvironmentScope environment(true, c.displayBits);
    // Depths of 8 bits or fewer get a full table of 2^bits entries (16 for 4 bits); 24 bits gets
    // none.
    const uint32_t entries = c.bits <= 8 ? 1u << c.bits : 0;
    std::vector<uint8_t> dib = PackedDib(c.bits, 0, entries);
    CUiDib picture(dib.data());
    ASSERT_TRUE(picture.Prepare()) << c.bits << " bits on " << c.displayBits;
    const BITMAPINFO* info = picture.DisplayInfo();
    const std::string name = std::to_string(c.bits) + " bits on " + std::to_string(c.displayBits);
    EXPECT_EQ(info->bmiHeader.biBitCount, c.shownBits) << name;
    EXPECT_EQ(info->bmiHeader.biClrUsed, c.used) << name;
    EXPECT_EQ(picture.Dithered(), c.dithered) << name;
    if (c.tableRed1 >= 0) {
      EXPECT_EQ(info->bmiColors[1].rgbRed, c.tableRed1) << name;
    }
    EXPECT_EQ(picture.GetPalette() != nullptr, c.palette) << name;
  }
}

TEST(CUiDib, DitheredCopyOnAnEightBitDisplay) {
  EnvironmentScope environment(true, 8);
  const std::unique_ptr<CUiDib> white = SolidPicture(5, 3, RGB(255, 255, 255));
  ASSERT_TRUE(white->Dithered());
  // The dithered copy's 256 table entries must match the 3-3-2 palette byte for byte.
  EXPECT_EQ(std::memcmp(white->DisplayInfo()->bmiColors, Palette332(), 256 * 4), 0);
}

TEST(CUiDib, AllocBitsOnceAndOnlyWithAHeader) {
  EnvironmentScope environment(true);
  CUiDib empty(false);
  // Without a header AllocBits has nothing to size, so it gives null and Prepare fails.
  EXPECT_EQ(empty.AllocBits(), nullptr);
  EXPECT_FALSE(empty.Prepare());
  CUiDib picture(false);
  *picture.GetHeader() = BITMAPINFOHEADER{40, 5, 3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  uint8_t* bits = picture.AllocBits();
  ASSERT_NE(bits, nullptr);
  // A second AllocBits returns the same block instead of allocating again.
  EXPECT_EQ(picture.AllocBits(), bits);
  // 5 pixels × 3 bytes = 15 bytes, padded to 16 per line; 3 lines give 48.
  EXPECT_EQ(picture.GetLineBytes(), 16u);
  EXPECT_EQ(picture.GetImageSize(), 48u);
  CUiDib strided(false);
  *strided.GetHeader() = BITMAPINFOHEADER{40, 5, 3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // A stride of 20 bytes replaces the padded 16, so the image size becomes 20 × 3 = 60.
  strided.AllocBits(20);
  EXPECT_EQ(strided.GetHeader()->biSizeImage, 60u);
  EXPECT_EQ(CUiDib(nullptr).GetSize().cx, 0);
}

TEST(CUiDib, DrawsIntoAContext) {
  EnvironmentScope environment(true);
  const std::unique_ptr<CUiDib> red = SolidPicture(4, 4, RGB(255, 0, 0));
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  // Drawing the 4 by 4 picture into an 8 by 8 rectangle is expected to reach the far corner pixel
  // (7, 7).
  EXPECT_TRUE(red->Draw(dc, POINT{0, 0}, RECT{0, 0, 8, 8}, false));
  EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 0, 0));
  EXPECT_TRUE(red->DrawPart(dc, RECT{0, 0, 2, 1}, RECT{0, 0, 2, 1}));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
