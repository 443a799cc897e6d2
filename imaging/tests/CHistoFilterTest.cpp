/*
 * Checks CHistoFilter, which keeps a 256-level histogram of counts beside a tone table read
 * through operator[], and rebuilds that table from the histogram by equalisation, scaling,
 * automatic threshold or a prescribed target.
 */
#include "CHistoFilter.h"

#include <gtest/gtest.h>

namespace {

// Returns a filter whose histogram holds only the given level counts, every other level staying 0.
CHistoFilter WithCounts(std::initializer_list<std::pair<int, double>> counts) {
  CHistoFilter filter;
  for (const auto& [level, count] : counts) filter.GetHistoTable()[level] = count;
  return filter;
}

}  // namespace

TEST(CHistoFilter, EqualizationOfTwoLevels) {
  CHistoFilter filter = WithCounts({{0, 1}, {100, 1}, {200, 2}});
  filter.HistoEqualization();
  EXPECT_EQ(filter[0], 0);
  EXPECT_EQ(filter[99], 0);
  EXPECT_EQ(filter[100], 85);  // ceil(255 x 1 / 3)
  EXPECT_EQ(filter[200], 255);
}

TEST(CHistoFilter, DegenerateHistogramsLeaveTheTable) {
  // An empty histogram and one with a single occupied level have no range to spread, so the
  // inverted table stays as it was.
  for (auto filter : {WithCounts({}), WithCounts({{77, 9}})}) {
    filter.InvertTable();
    filter.HistoEqualization();
    filter.HistoScaling();
    for (int i = 0; i < 256; ++i) ASSERT_EQ(filter[static_cast<uint8_t>(i)], 255 - i);
  }
}

TEST(CHistoFilter, ScalingStretchesTheOccupiedRange) {
  CHistoFilter filter = WithCounts({{50, 1}, {150, 3}});
  filter.HistoScaling();
  EXPECT_EQ(filter[50], 0);
  EXPECT_EQ(filter[100], 128);  // ceil(127.5)
  EXPECT_EQ(filter[150], 255);
  EXPECT_EQ(filter[10], 0);
  EXPECT_EQ(filter[200], 255);
}

TEST(CHistoFilter, AutoThresholdSetsAThresholdTable) {
  CHistoFilter filter = WithCounts({{20, 5}, {200, 5}});
  uint8_t t = 0;
  // Equal peaks at 20 and 200 put the threshold midway at 110: lower levels map to 0, the rest to
  // 255.
  filter.HistoAutoThreshold(&t);
  EXPECT_EQ(t, 110);
  EXPECT_EQ(filter[109], 0);
  EXPECT_EQ(filter[110], 255);
}

TEST(CHistoFilter, PrescribedFlatTargetEqualises) {
  CHistoFilter filter = WithCounts({{0, 1}, {100, 1}, {200, 2}});
  double flat[256];
  CHistogram::CalcLinear(flat, 1, 1);
  ASSERT_EQ(filter.HistoPreScribe(flat), 1);
  // Flat target: F[k] = k, and each level takes the k below its
  // equalised value Q (the last k with F[k + 1] < Q).
  EXPECT_EQ(filter[0], 0);
  EXPECT_EQ(filter[100], 84);
  EXPECT_EQ(filter[200], 254);
}

TEST(CHistoFilter, PrescribedTargetWithoutSpanIsRefused) {
  CHistoFilter filter = WithCounts({{0, 1}, {100, 1}});
  // An all-zero target and an empty linear span are refused without touching the threshold table
  // set here.
  filter.ThresholdTable(9);
  double empty[256] = {};
  EXPECT_EQ(filter.HistoPreScribe(empty), 0);
  EXPECT_EQ(filter.HistoLinearize(0, 0), 0);
  EXPECT_EQ(filter[8], 0);
  EXPECT_EQ(filter[9], 255);
  EXPECT_EQ(filter.HistoLinearize(0, 255), 1);
}

TEST(CHistoFilter, ChannelsAreSeparate) {
  CDib dib;
  ASSERT_EQ(dib.NewPixelBmp(24, 1, 1, 300, 300), 1);
  CHistoFilter filter;
  // The histogram's channel and the tone filter's channel are set apart, so HistoCount reads byte
  // 2 (red, 30) while GetChannel still reports blue.
  filter.SetChannel(1);                   // histogram: red
  filter.CToneFilter::SetChannel(CToneFilter::kBlue);
  ASSERT_EQ(filter.HistoReset(&dib), 1);
  uint8_t pixel[4] = {10, 20, 30, 0};
  ASSERT_EQ(filter.HistoCount(pixel, 1), 1);
  EXPECT_EQ(filter.GetHistoTable()[30], 1);
  EXPECT_EQ(filter.GetChannel(), CToneFilter::kBlue);
}
