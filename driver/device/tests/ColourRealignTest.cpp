#include "ColourRealign.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A sensor whose planes see page line r at read r + delay(p): plane p of read
// line r holds the page line it saw (width 2 planes, value = page line).
std::vector<uint8_t> Reads(int count, const int delays[3]) {
  std::vector<uint8_t> lines(size_t(count) * 6);
  for (int r = 0; r < count; ++r)
    for (int p = 0; p < 3; ++p)
      for (int i = 0; i < 2; ++i) lines[size_t(r) * 6 + size_t(p) * 2 + size_t(i)] = uint8_t(100 + r - delays[p]);
  return lines;
}

TEST(ColourRealignTest, PlanesComeOutFromTheSamePageLineAcrossBlocks) {
  struct {
    ColourRealign::Kind kind;
    bool lineOrder;
    int delays[3];     // lag of planes 1, 2, 3
    int order[3];      // output byte k takes plane order[k]
  } cases[] = {
      {ColourRealign::Kind::kA, false, {0, 3, 6}, {2, 1, 0}},
      {ColourRealign::Kind::kA, true, {6, 3, 0}, {2, 1, 0}},
      {ColourRealign::Kind::kB, true, {0, 3, 6}, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    ColourRealign realign;
    ASSERT_TRUE(realign.Reset(c.kind, c.lineOrder, 2, 3));
    std::vector<uint8_t> reads = Reads(6 + 10, c.delays);
    realign.Startup(reads.data());
    // Blocks of 4 and 6 lines: the histories carry over the border.
    realign.Realign(reads.data() + 6 * 6, 4);
    realign.Realign(reads.data() + 10 * 6, 6);
    for (int line = 0; line < 10; ++line) {
      const uint8_t* px = reads.data() + size_t(6 + line) * 6;
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(px[3 * i + k], 100 + line) << "line " << line;
    }
  }
}

TEST(ColourRealignTest, PlaneShiftDelaysTheNamedPlanesOverShortBlocks) {
  PlaneShift shift;
  ASSERT_TRUE(shift.Reset(2, 1));  // planes 2 and 3 two lines late
  std::vector<uint8_t> lines;
  for (int r = 0; r < 7; ++r) lines.insert(lines.end(), {uint8_t(r), uint8_t(10 + r), uint8_t(20 + r)});
  shift.Shift(lines.data(), 1);
  shift.Shift(lines.data() + 3, 4);
  shift.Shift(lines.data() + 15, 2);
  const std::vector<uint8_t> expected = {0, 10, 20, 1, 11, 21, 2, 10, 20, 3, 11, 21, 4, 12, 22, 5, 13, 23, 6, 14, 24};
  EXPECT_EQ(lines, expected);
  ASSERT_TRUE(shift.Reset(-1, 1));  // plane 1 one line late
  std::vector<uint8_t> two = {1, 2, 3, 4, 5, 6};
  shift.Shift(two.data(), 2);
  EXPECT_EQ(two, (std::vector<uint8_t>{1, 2, 3, 1, 5, 6}));
}

}  // namespace
