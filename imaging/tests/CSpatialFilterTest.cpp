/*
 * Tests CSpatialFilter, which runs 3 x 3 weighted masks over blocks of 8-bit or 24-bit lines. The
 * Filter helper makes a gray picture that matches the rows, copies them into a padded block, calls
 * Reset and then Convert, and reads the rows back. The tests cover the six built-in masks and
 * their names, picking a mask by id or by name, flat blocks staying flat, edge pixels standing in
 * for missing neighbours, each Convert block acting as a whole picture, and user masks with their
 * limits. A plainly written reference is then compared with every mask on random data.
 */
#include "CSpatialFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Gray {
  Gray(int32_t width, int32_t height) { EXPECT_EQ(dib.NewPixelBmp(8, height, width, 300, 300), 1); }
  CDib dib;
};

// Filters the rows (each a line of an 8-bit picture) as one block.
std::vector<std::vector<uint8_t>> Filter(CSpatialFilter& filter, const std::vector<std::vector<uint8_t>>& rows) {
  // Every row is taken to be as long as the first.
  const int32_t width = static_cast<int32_t>(rows[0].size());
  Gray picture(width, static_cast<int32_t>(rows.size()));
  EXPECT_EQ(filter.Reset(&picture.dib), 1);
  const size_t stride = static_cast<size_t>(picture.dib.GetLineByte());
  // Padding is filled with 0xEE so the check below can see whether Convert wrote past the pixels.
  std::vector<uint8_t> block(rows.size() * stride, 0xEE);
  for (size_t k = 0; k < rows.size(); ++k) std::memcpy(block.data() + k * stride, rows[k].data(), rows[k].size());
  // On success Convert is expected to return the line stride in bytes.
  EXPECT_EQ(filter.Convert(block.data(), static_cast<int32_t>(rows.size())), static_cast<int>(stride));
  std::vector<std::vector<uint8_t>> out;
  for (size_t k = 0; k < rows.size(); ++k) {
    out.emplace_back(block.begin() + k * stride, block.begin() + k * stride + width);
    // When the line has padding, its last byte must still be 0xEE; when stride equals width the
    // byte is compared with itself, so nothing is checked.
    EXPECT_EQ(block[k * stride + stride - 1], stride > static_cast<size_t>(width) ? 0xEE : block[k * stride + stride - 1]);
  }
  return out;
}

}  // namespace

TEST(CSpatialFilter, BuiltInMasks) {
  EXPECT_EQ(CSpatialFilter::MaskCount, 6);
  EXPECT_EQ(sizeof CSpatialFilter::MaskData, 228u);
  struct Case {
    const char* name;
    int16_t size;
    int32_t divisor, centre, corner;
  } cases[] = {{"None", 0, 0, 0, 0},       {"Average", 3, 12, 4, 1},       {"Blur", 3, 9, 1, 1},
               {"Sharp", 3, 1, 5, 0},      {"Edge Enhance", 3, 1, 9, -1},  {"DeScreen", 3, 20, 8, 2}};
  for (int id = 0; id < 6; ++id) {
    const Case& c = cases[id];
    int32_t weights[64] = {};
    int16_t size = -1;
    int32_t divisor = -1;
    ASSERT_EQ(CSpatialFilter::LoadMask(id, weights, size, divisor), 1);
    EXPECT_EQ(size, c.size) << c.name;
    EXPECT_EQ(divisor, c.divisor) << c.name;
    EXPECT_EQ(weights[4], c.centre) << c.name;
    EXPECT_EQ(weights[8], c.corner) << c.name;
    char name[16];
    ASSERT_EQ(CSpatialFilter::GetMaskName(id, name), 1);
    EXPECT_STREQ(name, c.name);
  }
  // EnumMasks returns the count, and its output is compared with the first 48 bytes of MaskNames.
  char list[48];
  EXPECT_EQ(CSpatialFilter::EnumMasks(list), 6);
  EXPECT_EQ(std::memcmp(list, CSpatialFilter::MaskNames, 48), 0);
}

TEST(CSpatialFilter, IdsAndNames) {
  CSpatialFilter filter;
  // Names match without regard to case but must be whole: "Edge" is refused, and the refusals
  // below leave id 4 in place.
  ASSERT_EQ(filter.SetMask("edge enhance"), 1);
  EXPECT_EQ(filter.GetMaskID(), 4);
  EXPECT_EQ(filter.SetMask(6), 0);
  EXPECT_EQ(filter.SetMask(-1), 0);
  EXPECT_EQ(filter.SetMask("Edge"), 0);
  EXPECT_EQ(filter.GetMaskID(), 4);
  char name[16] = "x";
  // Id 6 is the user-defined slot: it has an empty name and succeeds, while 7 and -1 fail.
  EXPECT_EQ(CSpatialFilter::GetMaskName(6, name), 1);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(CSpatialFilter::GetMaskName(7, name), 0);
  EXPECT_EQ(CSpatialFilter::GetMaskName(-1, name), 0);
  EXPECT_EQ(CSpatialFilter::GetUserdefID(), 6);
}

// With rounding and clamping, a flat block of any value, including 0 and 255, comes back unchanged
// under each built-in mask.
TEST(CSpatialFilter, UniformBlocksStayUniform) {
  for (int id = 1; id < 6; ++id) {
    for (uint8_t v : {0, 1, 77, 128, 254, 255}) {
      CSpatialFilter filter;
      ASSERT_EQ(filter.SetMask(id), 1);
      const std::vector<std::vector<uint8_t>> rows(3, std::vector<uint8_t>(5, v));
      EXPECT_EQ(Filter(filter, rows), rows) << id << " " << int(v);
    }
  }
}

TEST(CSpatialFilter, UniformColourBlocksStayUniform) {
  for (int id = 1; id < 6; ++id) {
    CDib dib;
    ASSERT_EQ(dib.NewPixelBmp(24, 2, 3, 300, 300), 1);
    CSpatialFilter filter;
    ASSERT_EQ(filter.SetMask(id), 1);
    ASSERT_EQ(filter.Reset(&dib), 1);
    std::vector<uint8_t> block;
    // Each 3-pixel line has 9 colour bytes and 3 padding bytes, so the stride is 12; the whole
    // block, padding included, must come back unchanged.
    for (int k = 0; k < 2; ++k) block.insert(block.end(), {10, 20, 30, 10, 20, 30, 10, 20, 30, 0xEE, 0xEE, 0xEE});
    const std::vector<uint8_t> before = block;
    ASSERT_EQ(filter.Convert(block.data(), 2), 12);
    EXPECT_EQ(block, before) << id;
  }
}

TEST(CSpatialFilter, SharpOnOneLineIsClamped) {
  CSpatialFilter filter;
  ASSERT_EQ(filter.SetMask("Sharp"), 1);
  // Sums that leave 0..255 are clamped, so this single line comes back exactly as it went in.
  EXPECT_EQ(Filter(filter, {{0, 0, 255, 0, 0}}), (std::vector<std::vector<uint8_t>>{{0, 0, 255, 0, 0}}));
}

TEST(CSpatialFilter, EdgesRepeatTheirOwnPixel) {
  CSpatialFilter filter;
  // Average weights the centre 4 and the rest 1 over 12, rounding half up: the lone 90 gives 90 x
  // 4 / 12 = 30, and each neighbour gives (90 + 6) / 12 = 8.
  ASSERT_EQ(filter.SetMask("Average"), 1);
  // Pixel 0 of one line is its own upper, lower and left neighbour: 9 x 12 / 12.
  EXPECT_EQ(Filter(filter, {{12, 0, 0}}), (std::vector<std::vector<uint8_t>>{{9, 3, 0}}));
  // A bright centre: every line sees unfiltered neighbours.
  EXPECT_EQ(Filter(filter, {{0, 0, 0}, {0, 90, 0}, {0, 0, 0}}),
            (std::vector<std::vector<uint8_t>>{{8, 8, 8}, {8, 30, 8}, {8, 8, 8}}));
}

TEST(CSpatialFilter, BlockBordersActAsPictureEdges) {
  const std::vector<std::vector<uint8_t>> rows = {{0, 0, 0}, {0, 0, 0}, {90, 90, 90}, {90, 90, 90}};
  CSpatialFilter whole;
  ASSERT_EQ(whole.SetMask("Blur"), 1);
  const auto together = Filter(whole, rows);
  EXPECT_EQ(together[1], (std::vector<uint8_t>{30, 30, 30}));  // sees the bright line below

  Gray picture(3, 4);
  CSpatialFilter split;
  ASSERT_EQ(split.SetMask("Blur"), 1);
  // Two Convert calls of two lines each: neither block sees the other's lines, so each flat block
  // stays flat, yet GetLinesProcessed counts all 4.
  ASSERT_EQ(split.Reset(&picture.dib), 1);
  std::vector<uint8_t> first = {0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> second = {90, 90, 90, 0, 90, 90, 90, 0};
  ASSERT_EQ(split.Convert(first.data(), 2), 4);
  ASSERT_EQ(split.Convert(second.data(), 2), 4);
  EXPECT_EQ(first, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(second, (std::vector<uint8_t>{90, 90, 90, 0, 90, 90, 90, 0}));
  EXPECT_EQ(split.GetLinesProcessed(), 4);
}

TEST(CSpatialFilter, UserMasks) {
  CSpatialFilter filter;
  const int32_t doubling[1] = {2};
  ASSERT_EQ(filter.SetMask(doubling, 1, 1), 1);
  EXPECT_EQ(filter.GetMaskID(), 6);
  // A 1 x 1 mask is read as the upper-left weight of a 3 x 3 mask.
  EXPECT_EQ(Filter(filter, {{50, 100, 200}, {1, 2, 3}}),
            (std::vector<std::vector<uint8_t>>{{100, 100, 200}, {100, 100, 200}}));
  int32_t weights[64];
  int32_t divisor = 0;
  EXPECT_EQ(filter.GetMask(weights, &divisor), 1);
  EXPECT_EQ(weights[0], 2);
  EXPECT_EQ(divisor, 1);

  // Sizes 9 and 0 are refused, as is a weight of 1 << 24; each refusal keeps mask id 6, and
  // GetMask still returns 1 with null outputs.
  const int32_t big[81] = {};
  EXPECT_EQ(filter.SetMask(big, 9, 1), 0);
  EXPECT_EQ(filter.SetMask(big, 0, 1), 0);
  const int32_t huge[9] = {0, 0, 0, 0, 1 << 24, 0, 0, 0, 0};
  EXPECT_EQ(filter.SetMask(huge, 3, 1), 0);
  EXPECT_EQ(filter.GetMaskID(), 6);
  EXPECT_EQ(filter.GetMask(nullptr, nullptr), 1);

  // A divisor of 2 or more with out-of-range sums is held to 0..255.
  const int32_t negative[9] = {0, 0, 0, 0, -4, 0, 0, 0, 0};
  // Centre -4 with divisor 2: 10 gives -40, then (-40 + 1) / 2 = -19, which is clamped to 0.
  ASSERT_EQ(filter.SetMask(negative, 3, 2), 1);
  EXPECT_EQ(Filter(filter, {{10, 0}}), (std::vector<std::vector<uint8_t>>{{0, 0}}));
  const int32_t bright[9] = {0, 0, 0, 0, 8, 0, 0, 0, 0};
  ASSERT_EQ(filter.SetMask(bright, 3, 2), 1);
  // Centre 8 with divisor 2: 10 gives (80 + 1) / 2 = 40, and 100 gives 400, which is clamped to
  // 255.
  EXPECT_EQ(Filter(filter, {{10, 100}}), (std::vector<std::vector<uint8_t>>{{40, 255}}));
}

TEST(CSpatialFilter, NoneLeavesAnyBlock) {
  // A new filter given no mask and no Reset returns 1 from Convert and leaves the block alone.
  CSpatialFilter filter;
  uint8_t block[4] = {1, 2, 3, 4};
  EXPECT_EQ(filter.Convert(block, 1), 1);
  EXPECT_EQ(block[0], 1);
}

TEST(CSpatialFilter, RefusesColourTablesAndOtherDepths) {
  CSpatialFilter filter;
  ASSERT_EQ(filter.SetMask(2), 1);
  CDib dib;
  // A 4-bit picture is refused at Reset; a 32-bit one passes Reset, but Convert then returns 0 and
  // leaves the bytes.
  ASSERT_EQ(dib.NewPixelBmp(4, 1, 8, 300, 300), 1);
  EXPECT_EQ(filter.Reset(&dib), 0);
  ASSERT_EQ(dib.NewPixelBmp(32, 1, 1, 300, 300), 1);
  ASSERT_EQ(filter.Reset(&dib), 1);
  uint8_t block[4] = {9, 9, 9, 9};
  EXPECT_EQ(filter.Convert(block, 1), 0);
  EXPECT_EQ(block[0], 9);
}

namespace {

// The filtering written out plainly: edges repeat their pixel, sums of the
// unfiltered samples, (sum + d / 2) / d for d >= 2, held within 0..255.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& block, int32_t lines, int32_t bytes, int32_t stride,
                               int32_t step, const int32_t* w, int32_t divisor) {
  // The output starts as a copy, so padding bytes keep their values; every sum reads the
  // unfiltered block.
  std::vector<uint8_t> out = block;
  for (int32_t k = 0; k < lines; ++k) {
    // At the block's first and last lines, the line itself stands in for the missing neighbour.
    const int32_t rows[3] = {k > 0 ? k - 1 : k, k, k + 1 < lines ? k + 1 : k};
    for (int32_t i = 0; i < bytes; ++i) {
      // Neighbours lie one pixel (step bytes) apart, so each colour byte is mixed only with the
      // same channel; at a line's ends the byte itself stands in.
      const int32_t cols[3] = {i >= step ? i - step : i, i, i + step < bytes ? i + step : i};
      int64_t sum = 0;
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) sum += int64_t{w[3 * r + c]} * block[rows[r] * stride + cols[c]];
      }
      // Divisors below 2, including 0, leave the sum undivided; otherwise the division rounds half
      // up for non-negative sums.
      const int64_t v = divisor >= 2 ? (sum + divisor / 2) / divisor : sum;
      out[k * stride + i] = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
    }
  }
  return out;
}

}  // namespace

// Runs every built-in mask and four extra ones over random 8-bit and 24-bit blocks of 6 lines by
// 11 pixels, and requires exact agreement with Reference.
TEST(CSpatialFilter, EveryMaskMatchesThePlainFormula) {
  struct Mask {
    std::vector<int32_t> weights;
    int32_t divisor;
  };
  std::vector<Mask> masks;
  for (int id = 1; id < 6; ++id) {
    Mask m{std::vector<int32_t>(64), 0};
    int16_t size = 0;
    ASSERT_EQ(CSpatialFilter::LoadMask(id, m.weights.data(), size, m.divisor), 1);
    masks.push_back(m);
  }
  masks.push_back({{1, -2, 1, 3, 7, -1, 0, 2, 1}, 3});        // negative weights and a divisor
  masks.push_back({{0, 0, 0, 0, 200, 0, 0, 0, 0}, 1});        // sums past 16 bits
  masks.push_back({{9, 9, 9, 9, 9, 9, 9, 9, 9}, 7});          // large positive, odd divisor
  masks.push_back({{-50, 0, 50, -90, 0, 90, -50, 0, 50}, 40});  // wide range both ways
  for (uint16_t bits : {8, 24}) {
    CDib dib;
    ASSERT_EQ(dib.NewPixelBmp(bits, 6, 11, 300, 300), 1);
    // stride includes the line padding, while bytes counts only the pixel bytes, which is where
    // the Reference columns stop.
    const int32_t stride = dib.GetLineByte(), bytes = dib.GetWByte();
    std::vector<uint8_t> block(static_cast<size_t>(6) * stride);
    uint32_t seed = 7;
    // A linear congruential step whose top byte fills each byte, so every run sees the same data.
    for (uint8_t& b : block) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    for (const Mask& m : masks) {
      CSpatialFilter filter;
      ASSERT_EQ(filter.SetMask(m.weights.data(), 3, m.divisor), 1);
      ASSERT_EQ(filter.Reset(&dib), 1);
      std::vector<uint8_t> filtered = block;
      ASSERT_EQ(filter.Convert(filtered.data(), 6), stride);
      EXPECT_EQ(filtered, Reference(block, 6, bytes, stride, bits / 8, m.weights.data(), m.divisor))
          << bits << " bits, divisor " << m.divisor << ", centre " << m.weights[4];
    }
  }
}
