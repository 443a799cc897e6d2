/*
 * Checks ProgressPicture, which turns scan lines arriving in blocks into a reduced 1-bit or 24-bit
 * DIB that is shown while the scan runs. Prepare sizes the picture from the request's window and
 * resolution, and returns false for windows it cannot show. AddLines samples the incoming lines
 * and pixels down to 30 per inch and returns how many rows it added. FileBytes writes the rows out
 * as a BMP file. DIB order in the request makes the picture bottom-up and the input blue-first,
 * with each block's last line first. ProgressDisplayRect places the picture within a client area.
 */
#include "ProgressPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

// The window always starts at (0.5, 1.0) in, so only its width and height vary.
ScanRequest Request(int16_t mode, int16_t dpi, float width, float height, int32_t dibOrder) {
  ScanRequest request{};
  request.Param.ScanMode = mode;
  request.Param.Resolution = dpi;
  request.Param.Left = 0.5f;
  request.Param.Top = 1.0f;
  request.Param.Right = 0.5f + width;
  request.Param.Bottom = 1.0f + height;
  request.DibOrder = dibOrder;
  return request;
}

// A colour page whose pixel (line, column) says where it is: red the line's
// low byte, green the column's low byte, blue the line's high byte.
void PagePixel(int line, int column, uint8_t* rgb) {
  rgb[0] = static_cast<uint8_t>(line);
  rgb[1] = static_cast<uint8_t>(column);
  rgb[2] = static_cast<uint8_t>(line >> 8);
}

// Feeds the page in blocks as the session delivers them: red first and top
// line first, or (DIB order) blue first and each block last line first.
void Feed(ProgressPicture& picture, int lines, int pixels, int block, bool dibOrder) {
  // Each line is padded to a multiple of four bytes, like a DIB row.
  const int bytesPerLine = (pixels * 3 + 3) / 4 * 4;
  std::vector<uint8_t> data(static_cast<size_t>(bytesPerLine) * block);
  for (int first = 0; first < lines; first += block) {
    const int n = std::min(block, lines - first);
    for (int k = 0; k < n; ++k) {
      // In DIB order, block line k goes to slot n − 1 − k so the block's last line comes first,
      // and red and blue swap places.
      uint8_t* out = data.data() + static_cast<size_t>(dibOrder ? n - 1 - k : k) * bytesPerLine;
      for (int x = 0; x < pixels; ++x) {
        PagePixel(first + k, x, out + 3 * x);
        if (dibOrder) std::swap(out[3 * x], out[3 * x + 2]);
      }
    }
    picture.AddLines(data.data(), n, bytesPerLine);
  }
}

// The blue-green-red pixel of the picture's row r counted from the top.
const uint8_t* PixelFromTop(const ProgressPicture& picture, int r, int i) {
  // A bottom-up picture stores its top row last among the rows done so far, so row r is counted
  // back from RowsDone.
  const int memoryRow = picture.TopDown() ? r : picture.RowsDone() - 1 - r;
  return picture.Pixels().data() + static_cast<size_t>(memoryRow) * picture.RowBytes() + 3 * i;
}

TEST(ProgressPicture, ColourLetterAt600DpiTakesEvery20thLineAndPixel) {
  for (int dibOrder : {0, 1}) {
    ProgressPicture picture;
    // 8.5 × 11 in at 600 dpi is 5100 by 6600 pixels. At 30 per inch the picture is 255 by 330, and
    // each 765-byte row is padded to 768.
    ASSERT_TRUE(picture.Prepare(Request(kScanColour, 600, 8.5f, 11.0f, dibOrder), 400, 500));
    EXPECT_EQ(picture.Width(), 255);
    EXPECT_EQ(picture.Height(), 330);
    EXPECT_EQ(picture.BitCount(), 24);
    EXPECT_EQ(picture.RowBytes(), 768);
    EXPECT_EQ(picture.TopDown(), dibOrder == 0);
    // Blocks of 37 lines do not divide 6600 evenly, so the last block holds 14 lines and the
    // sampled lines fall at varied places inside blocks.
    Feed(picture, 6600, 5100, 37, dibOrder != 0);
    ASSERT_TRUE(picture.Complete()) << dibOrder;
    for (int r : {0, 1, 17, 164, 329}) {
      for (int i : {0, 1, 100, 254}) {
        uint8_t expected[3];
        PagePixel(20 * r, 20 * i, expected);
        const uint8_t* bgr = PixelFromTop(picture, r, i);
        EXPECT_EQ(bgr[2], expected[0]) << "dib order " << dibOrder << " row " << r << " pixel " << i;
        EXPECT_EQ(bgr[1], expected[1]) << "dib order " << dibOrder << " row " << r << " pixel " << i;
        EXPECT_EQ(bgr[0], expected[2]) << "dib order " << dibOrder << " row " << r << " pixel " << i;
      }
    }
  }
}

TEST(ProgressPicture, RowsArriveWithTheirBlocksAndTheBandFollows) {
  ProgressPicture picture;
  // 2 in at 60 dpi is 120 lines; keeping every second line gives 60 rows.
  ASSERT_TRUE(picture.Prepare(Request(kScanGray, 60, 1.0f, 2.0f, 1), 300, 400));
  ASSERT_EQ(picture.Height(), 60);
  const std::vector<uint8_t> block(64 * 10, 77);
  EXPECT_EQ(picture.AddLines(block.data(), 10, 64), 5) << "60 dpi: every second line";
  EXPECT_EQ(picture.AddLines(block.data(), 1, 64), 1) << "line 10 is row 5";
  EXPECT_EQ(picture.AddLines(block.data(), 1, 64), 0) << "line 11 is no row";
  EXPECT_EQ(PixelFromTop(picture, 3, 29)[1], 77) << "gray fills all three bytes";
  // The shown band runs down from the display's top in proportion to the rows done, here 6 of 60.
  const UiRect band = picture.ShownBand();
  EXPECT_EQ(band.top, picture.Display().top);
  EXPECT_EQ(band.bottom, picture.Display().top + picture.Display().Height() * 6 / 60);
  EXPECT_EQ(picture.AddLines(block.data(), 10, 0), 0) << "no line bytes";
  EXPECT_EQ(picture.AddLines(nullptr, 10, 64), 0);
}

TEST(ProgressPicture, NoPictureForAnEmptyWindowOrResolution) {
  ProgressPicture picture;
  EXPECT_FALSE(picture.Prepare(Request(kScanColour, 0, 8.5f, 11.0f, 1), 300, 400));
  EXPECT_FALSE(picture.Prepare(Request(kScanColour, -300, 8.5f, 11.0f, 1), 300, 400));
  // 0.02 in at 300 dpi is 6 lines, fewer than the 10 lines one row takes at 30 rows per inch.
  EXPECT_FALSE(picture.Prepare(Request(kScanColour, 300, 8.5f, 0.02f, 1), 300, 400)) << "under one row";
  EXPECT_FALSE(picture.Prepare(Request(kScanColour, 300, -1.0f, 2.0f, 1), 300, 400));
  ScanRequest nan = Request(kScanColour, 300, 1.0f, 1.0f, 1);
  nan.Param.Right = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(picture.Prepare(nan, 300, 400));
  // After only failed Prepare calls no picture exists, so AddLines adds nothing and the band is
  // empty.
  EXPECT_FALSE(picture.Exists());
  const uint8_t line[16] = {};
  EXPECT_EQ(picture.AddLines(line, 1, 16), 0);
  EXPECT_EQ(picture.ShownBand(), UiRect{});
}

TEST(ProgressPicture, LineArtFileHasTheOneBitHeaderAndPalette) {
  ProgressPicture picture;
  // 1 by 0.1 in at 60 dpi gives 30 by 3 pixels, and 30 bits fit in a 4-byte row.
  ASSERT_TRUE(picture.Prepare(Request(kScanLineArt, 60, 1.0f, 0.1f, 1), 300, 400));
  EXPECT_EQ(picture.Width(), 30);
  EXPECT_EQ(picture.Height(), 3);
  EXPECT_EQ(picture.RowBytes(), 4);
  // 60 pixels a line, every fourth bit set; rows 0-2 are lines 0, 2 (empty), 4.
  const uint8_t lines[3][8] = {{0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x80},
                               {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x80},
                               {0, 0, 0, 0, 0, 0, 0, 0}};
  for (int k = 0; k < 6; ++k) picture.AddLines(lines[k == 2 ? 2 : 0], 1, 8);
  ASSERT_TRUE(picture.Complete());
  const std::vector<uint8_t> file = picture.FileBytes();
  // 14 + 40 bytes of headers plus an 8-byte two-colour palette make the 62-byte offset, followed
  // by 3 rows of 4 bytes.
  ASSERT_EQ(file.size(), 62u + 12);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  uint32_t size, offset;
  int32_t height;
  uint16_t bits;
  std::memcpy(&size, &file[2], 4);
  std::memcpy(&offset, &file[10], 4);
  std::memcpy(&height, &file[22], 4);
  std::memcpy(&bits, &file[28], 2);
  EXPECT_EQ(size, 74u);
  EXPECT_EQ(offset, 62u);
  EXPECT_EQ(height, 3) << "DIB order: bottom-up";
  EXPECT_EQ(bits, 1);
  int32_t ppm;
  std::memcpy(&ppm, &file[38], 4);
  // 30 pixels per inch is 30 / 0.0254 ≈ 1181 per metre.
  EXPECT_EQ(ppm, 1181);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.begin() + 62),
            (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
  EXPECT_EQ(file[62], 0xAA) << "image pixel i is scanned bit 2i: every fourth bit set";
  EXPECT_EQ(file[62 + 3], 0xA8) << "image pixels 24-29: scanned bits 48-58";
  EXPECT_EQ(file[62 + 4], 0) << "row 1 is the zero line 2";
  EXPECT_EQ(file[62 + 8], 0xAA);
}

TEST(ProgressPicture, ColourFileTopDownWithoutDibOrder) {
  ProgressPicture picture;
  ASSERT_TRUE(picture.Prepare(Request(kScanColour, 30, 1.0f, 1.0f, 0), 300, 400));
  // No lines are added, yet the headers and the full pixel area still come out.
  const std::vector<uint8_t> file = picture.FileBytes();
  int32_t height;
  uint32_t offset;
  std::memcpy(&height, &file[22], 4);
  std::memcpy(&offset, &file[10], 4);
  // Without DIB order the height is negative, which marks a top-down file, and no palette is
  // written; each row of 90 bytes is padded to 92.
  EXPECT_EQ(height, -30);
  EXPECT_EQ(offset, 54u);
  EXPECT_EQ(file.size(), 54u + 30 * 92);
}

TEST(ProgressPicture, DisplayRectangle) {
  const struct {
    double w, h;
    int cw, ch;
    UiRect rect;
  } cases[] = {
      {8.5, 11.0, 300, 400, {9, 17, 290, 383}},     // taller than wide: no room to enlarge
      {2.0, 2.0, 300, 400, {100, 150, 199, 250}},   // enlarged by half
      {8.5, 2.0, 300, 400, {9, 167, 290, 233}},     // wider: 1.5 d exceeds the width
      {20.0, 30.0, 300, 400, {9, 5, 290, 395}},     // clamped to 8.5 x 11.7 in
      {8.5, 11.7, 10, 10, {1, 1, 10, 10}},          // each edge at least 1
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgressDisplayRect(c.w, c.h, c.cw, c.ch), c.rect) << c.w << "x" << c.h;
  // A zero width gives an empty rectangle.
  EXPECT_EQ(ProgressDisplayRect(0, 2, 300, 400), UiRect{});
}

}  // namespace
