/*
 * Checks CScaling, which scales picture lines in place. Reset picks the destination resolutions by
 * mode and sets the destination picture's size. Convert takes blocks of source lines and returns
 * how many destination lines it wrote over them, and the Calc helpers plan block sizes. Vertical
 * reduction and interpolation hold state from one Convert to the next, so splitting the same lines
 * into other blocks must not change the result.
 */
#include "CScaling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A gray picture at the given resolutions whose line k holds the byte
// value(k) in every pixel; the block holds `room` lines of the widest
// stride so that enlargement can work in place.
struct GrayPicture {
  GrayPicture(int32_t width, int32_t height, uint16_t xDpi, uint16_t yDpi) {
    EXPECT_EQ(dib.NewPixelBmp(8, height, width, xDpi, yDpi), 1);
  }
  // Lines are written at the picture's own stride, but the block has room for that many lines of
  // the wider stride given, so lines can grow in place.
  std::vector<uint8_t> Block(const std::vector<uint8_t>& lineValues, int32_t room, int32_t stride) const {
    std::vector<uint8_t> block(static_cast<size_t>(room) * stride, 0);
    for (size_t k = 0; k < lineValues.size(); ++k) {
      std::memset(block.data() + k * dib.GetLineByte(), lineValues[k], dib.GetWidth());
    }
    return block;
  }
  CDib dib;
};

// The first byte of each of `lines` lines of the given stride.
std::vector<uint8_t> FirstBytes(const std::vector<uint8_t>& block, int32_t lines, int32_t stride) {
  std::vector<uint8_t> out;
  // Reads at the destination stride, where Convert leaves its lines.
  for (int32_t k = 0; k < lines; ++k) out.push_back(block[static_cast<size_t>(k) * stride]);
  return out;
}

// Runs the picture's lines through the scaler in blocks of the given sizes;
// returns the first byte of every destination line.
std::vector<uint8_t> ScaleInBlocks(const std::vector<uint8_t>& lineValues, uint16_t fromDpi, uint16_t toDpi,
                                   const std::vector<int32_t>& blocks) {
  // Both axes share one resolution, so the 4-pixel picture is scaled both ways at once.
  GrayPicture picture(4, static_cast<int32_t>(lineValues.size()), fromDpi, fromDpi);
  CDib destination;
  CScaling scaling;
  EXPECT_EQ(scaling.Reset(&picture.dib, &destination, toDpi, CScaling::kModeExact), 1);
  std::vector<uint8_t> result;
  size_t next = 0;
  for (int32_t lines : blocks) {
    std::vector<uint8_t> values(lineValues.begin() + next, lineValues.begin() + next + lines);
    next += lines;
    const int32_t stride = std::max(picture.dib.GetLineByte(), destination.GetLineByte());
    // Room for 8 destination lines per source line covers the 4-fold enlargement below.
    std::vector<uint8_t> block = picture.Block(values, lines * 8, stride);
    const int32_t produced = scaling.Convert(nullptr, block.data(), lines, 1);
    const std::vector<uint8_t> bytes = FirstBytes(block, produced, destination.GetLineByte());
    result.insert(result.end(), bytes.begin(), bytes.end());
  }
  return result;
}

}  // namespace

TEST(CScaling, ResetChoosesTargetsByMode) {
  struct Case {
    uint16_t resolution, mode;
    uint16_t x, y;
    int hReduce, vReduce, hInterpolate, vInterpolate;
  } cases[] = {
      {400, CScaling::kModeEnlarge, 600, 400, 0, 0, 0, 1},
      {400, CScaling::kModeReduce, 400, 300, 1, 0, 0, 0},
      {400, CScaling::kModeExact, 400, 400, 1, 0, 0, 1},
      {400, 150, 150, 150, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    CDib source, destination;
    ASSERT_EQ(source.NewPixelBmp(24, 30, 60, 600, 300), 1);
    CScaling scaling;
    // The source is 600 dpi across and 300 down. Enlarge keeps the larger of each axis and the
    // request (600, 400), and Reduce keeps the smaller (400, 300). Exact takes 400 on both, and
    // mode value 150 gives 150 on both.
    ASSERT_EQ(scaling.Reset(&source, &destination, c.resolution, c.mode), 1);
    uint16_t x = 0, y = 0;
    destination.GetDPI(&x, &y);
    EXPECT_EQ(x, c.x) << c.mode;
    EXPECT_EQ(y, c.y) << c.mode;
    int h = -1, v = -1;
    // IsReduce returns whether either axis reduces and writes each axis's flag; IsInterpolate does
    // the same for interpolation.
    EXPECT_EQ(scaling.IsReduce(&h, &v), c.hReduce || c.vReduce);
    EXPECT_EQ(h, c.hReduce) << c.mode;
    EXPECT_EQ(v, c.vReduce) << c.mode;
    EXPECT_EQ(scaling.IsInterpolate(&h, &v), c.hInterpolate || c.vInterpolate);
    EXPECT_EQ(h, c.hInterpolate) << c.mode;
    EXPECT_EQ(v, c.vInterpolate) << c.mode;
  }
}

TEST(CScaling, DestinationGeometry) {
  CDib source, destination;
  ASSERT_EQ(source.NewPixelBmp(24, 5, 10, 300, 300), 1);
  CScaling scaling;
  ASSERT_EQ(scaling.Reset(&source, &destination, 600, CScaling::kModeExact), 1);
  // Enlarging n pixels by two gives 2n - 1, so 10 pixels become 19 and 5 lines become 9. No
  // destination buffer is allocated.
  EXPECT_EQ(destination.GetWidth(), 19);
  EXPECT_EQ(destination.GetHeight(), 9);
  EXPECT_EQ(destination.GetImgBuf(), nullptr);
  EXPECT_EQ(scaling.GetDesNPoint(5), 9);
}

TEST(CScaling, ResolutionZeroIsRefused) {
  CDib source, destination;
  ASSERT_EQ(source.NewPixelBmp(8, 5, 10, 300, 300), 1);
  CScaling scaling;
  EXPECT_EQ(scaling.Reset(&source, &destination, 0, CScaling::kModeExact), 0);
  ASSERT_EQ(source.NewPixelBmp(8, 5, 10, 0, 300), 1);
  // A source with 0 dpi across is refused too, and a Convert after the failed Reset returns 0.
  EXPECT_EQ(scaling.Reset(&source, &destination, 300, CScaling::kModeEnlarge), 0);
  uint8_t block[16] = {};
  EXPECT_EQ(scaling.Convert(nullptr, block, 1, 1), 0);
}

TEST(CScaling, EqualResolutionsLeaveLinesUntouched) {
  GrayPicture picture(5, 3, 300, 300);
  CDib destination;
  CScaling scaling;
  ASSERT_EQ(scaling.Reset(&picture.dib, &destination, 300, CScaling::kModeExact), 1);
  std::vector<uint8_t> block = picture.Block({1, 2, 3}, 3, 8);
  const std::vector<uint8_t> before = block;
  // Equal resolutions return the 3 lines and change no byte.
  EXPECT_EQ(scaling.Convert(nullptr, block.data(), 3, 1), 3);
  EXPECT_EQ(block, before);
}

TEST(CScaling, VerticalReductionIgnoresBlockBorders) {
  std::vector<uint8_t> lines;
  for (int k = 0; k < 14; ++k) lines.push_back(static_cast<uint8_t>(k));
  const std::vector<uint8_t> kept = {1, 3, 5, 7, 9, 11, 13};
  EXPECT_EQ(ScaleInBlocks(lines, 600, 300, {14}), kept);
  EXPECT_EQ(ScaleInBlocks(lines, 600, 300, {3, 3, 3, 3, 2}), kept);
  EXPECT_EQ(ScaleInBlocks(lines, 600, 300, {1, 4, 2, 7}), kept);
  EXPECT_EQ(ScaleInBlocks(lines, 600, 200, {5, 5, 4}), (std::vector<uint8_t>{2, 5, 8, 11}));
}

TEST(CScaling, VerticalInterpolationAcrossBlockBorders) {
  const std::vector<uint8_t> lines = {0, 40, 80, 120, 160, 200};
  const std::vector<uint8_t> whole = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200};
  // 300 to 600 puts a midpoint between neighbours, so 6 lines become 11. The midpoints at block
  // borders match those of one whole block.
  EXPECT_EQ(ScaleInBlocks(lines, 300, 600, {6}), whole);
  EXPECT_EQ(ScaleInBlocks(lines, 300, 600, {2, 2, 2}), whole);
  EXPECT_EQ(ScaleInBlocks(lines, 300, 600, {1, 4, 1}), whole);
  // 100 to 400 dpi puts 3 lines between neighbours, across the border too.
  EXPECT_EQ(ScaleInBlocks({0, 100, 20}, 100, 400, {1, 2}),
            (std::vector<uint8_t>{0, 25, 50, 75, 100, 80, 60, 40, 20}));
}

TEST(CScaling, VerticalInterpolationStopsAtThePicturesEnd) {
  GrayPicture picture(4, 2, 300, 300);
  CDib destination;
  CScaling scaling;
  ASSERT_EQ(scaling.Reset(&picture.dib, &destination, 600, CScaling::kModeExact), 1);
  std::vector<uint8_t> block = picture.Block({10, 30, 50, 70}, 16, 4);
  EXPECT_EQ(scaling.Convert(nullptr, block.data(), 4, 1), 3);  // 2 lines only
  EXPECT_EQ(FirstBytes(block, 3, destination.GetLineByte()), (std::vector<uint8_t>{10, 20, 30}));
  EXPECT_EQ(scaling.Convert(nullptr, block.data(), 1, 1), 0);
}

TEST(CScaling, HorizontalRampFromZeroToHundred) {
  CDib source, destination;
  ASSERT_EQ(source.NewPixelBmp(8, 1, 2, 100, 100), 1);
  CScaling scaling;
  ASSERT_EQ(scaling.Reset(&source, &destination, 400, CScaling::kModeExact), 1);
  // Enlarging 2 pixels by 4 gives 4 x (2 - 1) + 1 = 5.
  ASSERT_EQ(destination.GetWidth(), 5);
  std::vector<uint8_t> block(8, 0);
  block[0] = 0;
  block[1] = 100;
  // Vertically one line stays one line; horizontally 0 and 100 land at 0 and 4.
  ASSERT_EQ(scaling.Convert(nullptr, block.data(), 1, 1), 1);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 5), (std::vector<uint8_t>{0, 25, 50, 75, 100}));
}

TEST(CScaling, MidpointsEqualTheSinglePrecisionFormula) {
  // 512 pixels L, 0, L, 1, ... L, 255 doubled to 1023: every (L, R) and (R, L) pair.
  for (int left = 0; left < 256; ++left) {
    CDib source, destination;
    ASSERT_EQ(source.NewPixelBmp(8, 1, 512, 300, 300), 1);
    CScaling scaling;
    ASSERT_EQ(scaling.Reset(&source, &destination, 600, CScaling::kModeExact), 1);
    // 2048 bytes hold the 1023 enlarged pixels.
    std::vector<uint8_t> block(2048, 0);
    for (int k = 0; k < 256; ++k) {
      block[2 * k] = static_cast<uint8_t>(left);
      block[2 * k + 1] = static_cast<uint8_t>(k);
    }
    const std::vector<uint8_t> source_line(block.begin(), block.begin() + 512);
    ASSERT_EQ(scaling.Convert(nullptr, block.data(), 1, 1), 1);
    // Output pixel 2i + 1 lies between source pixels i and i + 1. For 0 then 1 the step is 0.5 and
    // 1 - 0.5 + 0.5 gives 1. For 1 then 0 the step is -0.5 and 0 + 0.5 + 0.5 also gives 1.
    for (int i = 0; i + 1 < 512; ++i) {
      const int l = source_line[i], r = source_line[i + 1];
      const float step = static_cast<float>(l - r) / -2.0f;
      const uint8_t expected = static_cast<uint8_t>(static_cast<float>(r - 1 * step) + 0.5);
      ASSERT_EQ(block[2 * i + 1], expected) << l << " " << r;
    }
  }
}

namespace {

// One line of the given depth scaled across only (its vertical resolution
// is already the target).
std::vector<uint8_t> ScaleLine(uint16_t bits, int32_t width, uint16_t fromDpi, uint16_t toDpi,
                               std::vector<uint8_t> bytes, int padded = 1) {
  CDib source, destination;
  EXPECT_EQ(source.NewPixelBmp(bits, 1, width, fromDpi, toDpi), 1);
  CScaling scaling;
  EXPECT_EQ(scaling.Reset(&source, &destination, toDpi, CScaling::kModeExact), 1);
  const size_t size = static_cast<size_t>(std::max(source.GetLineByte(), destination.GetLineByte()));
  // Bytes past the given ones are filled with 0xEE up to the wider stride.
  bytes.resize(std::max(bytes.size(), size), 0xEE);
  EXPECT_EQ(scaling.Convert(nullptr, bytes.data(), 1, padded), 1);
  // Only the destination's first GetWByte bytes are returned.
  bytes.resize(static_cast<size_t>(destination.GetWByte()));
  return bytes;
}

}  // namespace

TEST(CScaling, HorizontalStepsOfEachDepth) {
  // 600 to 300 keeps pixels 1, 3 and 5 whole, three bytes each.
  EXPECT_EQ(ScaleLine(24, 6, 600, 300, {0, 0, 0, 1, 2, 3, 4, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 11}),
            (std::vector<uint8_t>{1, 2, 3, 5, 6, 7, 9, 10, 11}));
  // 300 to 600 adds one pixel whose bytes are the halves of its neighbours' sums: (0 + 100) / 2,
  // (100 + 0) / 2, (200 + 50) / 2.
  EXPECT_EQ(ScaleLine(24, 2, 300, 600, {0, 100, 200, 100, 0, 50}),
            (std::vector<uint8_t>{0, 100, 200, 50, 50, 125, 100, 0, 50}));
  // 600 to 200 keeps pixel 2 of four.
  EXPECT_EQ(ScaleLine(8, 4, 600, 200, {1, 2, 3, 4}), (std::vector<uint8_t>{3}));
  // Line art keeps bits 1, 3, 5, ... (0b0101'0101 0b1100'0011 -> 1111 1001).
  EXPECT_EQ(ScaleLine(1, 16, 600, 300, {0x55, 0xC3}), (std::vector<uint8_t>{0xF9}));
  // Bits 1 0 1 1 at 0, 2, 4, 6: bits 0-1 from pixel 1, 2-3 from pixel 2, 4-6 from pixel 3.
  EXPECT_EQ(ScaleLine(1, 4, 300, 600, {0xB0}), (std::vector<uint8_t>{0x3E}));
  EXPECT_EQ(ScaleLine(1, 1, 300, 600, {0x80}), (std::vector<uint8_t>{0x00}));
}

TEST(CScaling, UnpaddedStrides) {
  CDib source, destination;
  ASSERT_EQ(source.NewPixelBmp(8, 2, 3, 600, 600), 1);
  CScaling scaling;
  ASSERT_EQ(scaling.Reset(&source, &destination, 300, CScaling::kModeReduce), 1);
  int horizontal = 0;
  // A null pointer for the vertical flag is accepted.
  scaling.IsReduce(&horizontal, nullptr);
  ASSERT_EQ(horizontal, 1);
  // Two lines of 3 bytes back to back; vertical reduction keeps the second
  // (padded), horizontal keeps pixel 1 of it.
  std::vector<uint8_t> block = {1, 2, 3, 0, 4, 5, 6, 0};
  // A last argument of 0 tells Convert the lines lie at 3 bytes rather than at the 4-byte stride.
  ASSERT_EQ(scaling.Convert(nullptr, block.data(), 2, 0), 1);
  EXPECT_EQ(block[0], 5);
}

TEST(CScaling, BlockPlanning) {
  CDib source, destination;
  ASSERT_EQ(source.NewPixelBmp(8, 6, 4, 300, 300), 1);
  CScaling scaling;
  // With no Reset yet, the line count comes back as given.
  EXPECT_EQ(scaling.CalcMaxDesBNLine(7), 7);  // no pictures yet
  ASSERT_EQ(scaling.Reset(&source, &destination, 600, CScaling::kModeExact), 1);
  ASSERT_EQ(destination.GetHeight(), 11);
  // Enlarging 300 to 600 plans 4 destination lines for 2 source lines, and 11 for 6, the
  // destination's height.
  EXPECT_EQ(scaling.CalcMaxDesBNLine(2), 4);
  EXPECT_EQ(scaling.CalcMaxDesBNLine(6), 11);
  EXPECT_EQ(scaling.CalcMaxSrcBNLine(4), 2);
  EXPECT_EQ(scaling.CalcMaxSrcBNLine(11), 11);
  // Source lines 0-2 land on destination lines 0-4; line 3 would need 7.
  EXPECT_EQ(scaling.CalcSrcBNLine(5), 3);
  EXPECT_EQ(scaling.CalcSrcBNLine(20), 20);

  CDib big, small;
  ASSERT_EQ(big.NewPixelBmp(8, 10, 16, 600, 600), 1);
  ASSERT_EQ(scaling.Reset(&big, &small, 300, CScaling::kModeExact), 1);
  EXPECT_EQ(scaling.CalcMaxDesBNLine(4), 4);
  // For 600 to 300 the plan is capped at the destination's 5 lines.
  EXPECT_EQ(scaling.CalcMaxDesBNLine(40), 5);
  EXPECT_EQ(scaling.CalcSrcBNLine(3), 3 * 8 / 16);
}
