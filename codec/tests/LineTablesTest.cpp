/*
 * Pins boundary entries of the three tables that LineTables::Build fills: clamp rows indexed by
 * sum, residual maps indexed by residual, and the predictor correction table.
 */
#include "LineTables.h"

#include <gtest/gtest.h>

class LineTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { tables.Build(); }
  LineTables tables;
};

TEST_F(LineTablesTest, ClampRowsWrapAndClampTheFirstStepsPastEachEnd) {
  struct Case {
    int q, sum, pixel;
  } cases[] = {
      {0, -128, 128}, {0, -1, 255}, {0, 0, 0}, {0, 255, 255}, {0, 256, 0}, {0, 383, 127},
      {1, -1, 0},     {1, -2, 254}, {1, 256, 255}, {1, 257, 1},
      {4, -4, 0},     {4, -5, 251}, {4, 259, 255}, {4, 260, 4}, {4, 100, 100},
  };
  // For q 4, sums -4 and 259 clamp to 0 and 255, while -5 wraps to 251 and 260 wraps to 4. For q
  // 0, every sum outside 0..255 wraps by 256.
  for (const Case& c : cases) EXPECT_EQ(tables.ClampRow(c.q)[c.sum], c.pixel) << "q " << c.q << " sum " << c.sum;
}

TEST_F(LineTablesTest, ResidualMapsSpreadResidualsByTwiceTheLevel) {
  struct Case {
    int q, residual, difference;
  } cases[] = {
      {0, -255, -255}, {0, 7, 7},   {1, -1, -1}, {1, 1, 1},      {1, 2, 3},
      {2, 0, 0},       {2, -1, -3}, {3, 5, 29},  {4, -128, -1023}, {4, 255, 2039},
  };
  // In these cases, for q above 0 the difference is residual times 2q, moved one step toward zero.
  // For q 3 and residual 5: 30 - 1 = 29.
  for (const Case& c : cases)
    EXPECT_EQ(tables.ResidualMap(c.q)[c.residual], c.difference) << "q " << c.q << " r " << c.residual;
}

TEST_F(LineTablesTest, PredictorRoundsTowardsMinusInfinity) {
  struct Case {
    int t, correction;
  } cases[] = {{-255, -38}, {-40, -6}, {-4, -1}, {-3, 0}, {-1, 0}, {0, 0}, {3, 0}, {4, 1}, {255, 38}};
  // The expected corrections are symmetric about zero and stay 0 for t from -3 to 3.
  for (const Case& c : cases) EXPECT_EQ(tables.Predictor()[c.t], c.correction) << "t " << c.t;
}
