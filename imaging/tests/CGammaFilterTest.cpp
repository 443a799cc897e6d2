/*
 * Checks CGammaFilter's lookup tables: the static CalcTable fills one output byte per input level
 * from five signed tone parameters, for 8 or 10 bits here, and refuses 7 and 17. A filter object
 * keeps its parameters alongside a table built from them.
 */
#include "CGammaFilter.h"

#include <gtest/gtest.h>

#include <vector>

// Each row sets one parameter, leaving the other four at 0, and gives an input level with the
// entry CalcTable must produce there.
TEST(CGammaFilter, CalcTableRows) {
  struct Case {
    const char* what;
    int16_t a, b, c, d, e;
    int level;
    int entry;
  } cases[] = {
      {"gamma 2", 0, 0, 0, 10, 0, 0, 0},       {"gamma 2", 0, 0, 0, 10, 0, 64, 128},
      {"gamma 2", 0, 0, 0, 10, 0, 128, 180},   {"gamma 2", 0, 0, 0, 10, 0, 255, 255},
      {"gamma 0.5", 0, 0, 0, -10, 0, 64, 16},  {"gamma 0.5", 0, 0, 0, -10, 0, 128, 64},
      {"gamma 0.5", 0, 0, 0, -10, 0, 255, 253},
      {"hard threshold", 0, 100, 0, 0, 0, 127, 0}, {"hard threshold", 0, 100, 0, 0, 0, 128, 128},
      {"hard threshold", 0, 100, 0, 0, 0, 129, 255}, {"hard threshold", 0, 100, 0, 0, 0, 0, 0},
      {"flat", 0, -100, 0, 0, 0, 0, 128},      {"flat", 0, -100, 0, 0, 0, 255, 128},
      // The contrast step runs at factor 1 as well: 0.1 comes out below 0.1.
      {"brightness", 10, 0, 0, 0, 0, 0, 25},   {"brightness", 10, 0, 0, 0, 0, 229, 254},
      {"brightness", 10, 0, 0, 0, 0, 230, 255},
      {"black level", 0, 0, 0, 0, 1, 255, 254}, {"black level", 0, 0, 0, 0, 1, 128, 129},
      {"black level", 0, 0, 0, 0, 1, 0, 3},
      {"black point", 0, 0, 0, 0, -20, 51, 0}, {"black point", 0, 0, 0, 0, -20, 52, 1},
      {"white point", 0, 0, 10, 0, 0, 115, 127}, {"white point", 0, 0, 10, 0, 0, 231, 255},
      {"white level", 0, 0, -10, 0, 0, 255, 229}, {"white level", 0, 0, -10, 0, 0, 128, 115},
  };
  uint8_t table[256];
  for (const Case& c : cases) {
    ASSERT_EQ(CGammaFilter::CalcTable(table, 8, c.a, c.b, c.c, c.d, c.e), 1);
    EXPECT_EQ(table[c.level], c.entry) << c.what << " at " << c.level;
  }
}

TEST(CGammaFilter, CalcTableOfTenBits) {
  std::vector<uint8_t> table(1024);
  // With all parameters 0, 1024 levels map onto 256, so 4 inputs share each output: 3 gives 0 and
  // 4 gives 1.
  ASSERT_EQ(CGammaFilter::CalcTable(table.data(), 10, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(table[3], 0);
  EXPECT_EQ(table[4], 1);
  EXPECT_EQ(table[1023], 255);
  ASSERT_EQ(CGammaFilter::CalcTable(table.data(), 10, 0, 0, 0, 10, 0), 1);
  EXPECT_EQ(table[256], 128);  // x = 1/4 as at 8 bits
  EXPECT_EQ(table[512], 180);
  EXPECT_EQ(CGammaFilter::CalcTable(table.data(), 7, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(CGammaFilter::CalcTable(table.data(), 17, 0, 0, 0, 0, 0), 0);
}

// IsDefault checks only the stored parameters, so writing an entry through operator[] keeps it 1;
// SetToneAdjust rebuilds the table, where 64 gives 128 as in the 8-bit rows.
TEST(CGammaFilter, IsDefaultLooksAtTheParametersOnly) {
  CGammaFilter gamma;
  EXPECT_EQ(gamma.IsDefault(), 1);
  gamma[10] = 99;
  EXPECT_EQ(gamma.IsDefault(), 1);
  gamma.SetToneAdjust(0, 0, 0, 10, 0);
  EXPECT_EQ(gamma.IsDefault(), 0);
  EXPECT_EQ(gamma[64], 128);
  int16_t a, b, c, d, e;
  gamma.GetToneAdjust(a, b, c, d, e);
  EXPECT_EQ(d, 10);
  EXPECT_EQ(a + b + c + e, 0);
}
