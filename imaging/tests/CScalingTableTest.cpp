/*
 * Checks CScalingTable. Reset fills points + 1 entries and returns the destination count, and
 * GetScalingBit writes a 0/1 mask of kept pixels and returns how many it kept.
 */
#include "CScalingTable.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CScalingTable, EntriesOfTheDocumentedRatios) {
  struct Case {
    uint16_t source, target;
    int32_t points;
    std::vector<int32_t> entries;
    int32_t destination;
  } cases[] = {
      {600, 300, 10, {1, 3, 5, 7, 9}, 5},
      {600, 200, 10, {2, 5, 8}, 3},
      {600, 400, 10, {1, 2, 4, 5, 7, 8}, 6},
      {300, 400, 5, {0, 1, 3, 4, 5}, 6},
      {300, 600, 5, {0, 2, 4, 6, 8}, 9},
      {300, 300, 4, {0, 1, 2, 3}, 4},
  };
  // For reduction the entries are the source pixels kept, the last of each group: 1, 3, 5 for a
  // half, 2, 5, 8 for a third. For enlargement they are each source pixel's destination position,
  // so 300 to 600 puts pixel 4 at 8 and gives 9 destination pixels. Unused entries are 0.
  for (const Case& c : cases) {
    CScalingTable table;
    EXPECT_EQ(table.Reset(c.source, c.target, c.points), c.destination) << c.source << "->" << c.target;
    ASSERT_EQ(table.Size(), c.points + 1);
    for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(table[i], c.entries[i]) << c.source << "->" << c.target;
    for (int32_t i = static_cast<int32_t>(c.entries.size()); i <= c.points; ++i) EXPECT_EQ(table[i], 0);
  }
}

TEST(CScalingTable, ResolutionZeroIsRefused) {
  CScalingTable table;
  EXPECT_EQ(table.Reset(0, 300, 10), 0);
  EXPECT_EQ(table.Reset(300, 0, 10), 0);
  EXPECT_EQ(table.Size(), 0);
  // Zero points is refused, yet still leaves one entry.
  EXPECT_EQ(table.Reset(300, 300, 0), 0);
  EXPECT_EQ(table.Size(), 1);
}

TEST(CScalingTable, GetScalingBit) {
  struct Case {
    const char* what;
    uint16_t source, target, length, start, pixels;
    int mirror;
    std::vector<int> kept;
  } cases[] = {
      {"reduce", 600, 300, 16, 2, 10, 0, {3, 5, 7, 9, 11}},
      {"reduce mirrored", 600, 300, 16, 2, 10, 1, {4, 6, 8, 10, 12}},
      {"keep all", 300, 300, 8, 1, 4, 0, {1, 2, 3, 4}},
      {"keep all mirrored", 300, 600, 8, 1, 4, 1, {3, 4, 5, 6}},
      {"reduce past the length", 600, 300, 16, 10, 20, 0, {11, 13, 15}},
      {"reduce mirrored past the length", 600, 300, 16, 10, 20, 1, {0, 2, 4}},
      {"keep past the length", 300, 300, 8, 6, 5, 0, {6, 7}},
      {"keep mirrored past the length", 300, 300, 8, 6, 5, 1, {0, 1}},
      {"start past the length", 300, 300, 8, 9, 5, 1, {}},
      {"target 0", 300, 0, 8, 0, 5, 0, {}},
  };
  // Mirroring maps position x to length - 1 - x, so reducing from start 2 keeps 3 to 11, and
  // mirrored keeps 12 down to 4. Positions at or past length are dropped, and every mask byte not
  // kept is set to 0, even when nothing is kept.
  for (const Case& c : cases) {
    std::vector<uint8_t> mask(c.length + 4, 0xCC);
    EXPECT_EQ(CScalingTable::GetScalingBit(mask.data(), c.source, c.target, c.length, c.start, c.pixels, c.mirror),
              static_cast<int32_t>(c.kept.size()))
        << c.what;
    std::vector<uint8_t> expected(c.length, 0);
    for (int at : c.kept) expected[at] = 1;
    EXPECT_EQ(std::vector<uint8_t>(mask.begin(), mask.begin() + c.length), expected) << c.what;
    // Nothing is written past length.
    EXPECT_EQ(mask[c.length], 0xCC) << c.what;
  }
}
