/*
 * Checks HotKeys, which marks each of the kKeyFields fields hot when the scan is darker than the
 * reference by more than the sensitivity and by less than 150 on at least gap consecutive samples
 * inside that field.
 */
#include "KeyCompare.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 10;

struct Darkening {
  int field, first, count, d;
};

struct CompareCase {
  const char* what;
  std::vector<Darkening> darkenings;
  std::array<bool, kKeyFields> hot;
};

// Reference 160 everywhere; each darkening lowers the scan by d over count samples.
std::array<bool, kKeyFields> Compare(const std::vector<Darkening>& darkenings) {
  const std::vector<uint8_t> reference(kKeyFields * kWidth, 160);
  std::vector<uint8_t> scan = reference;
  for (const Darkening& d : darkenings)
    for (int i = 0; i < d.count; ++i) scan[size_t(d.field * kWidth + d.first + i)] = uint8_t(160 - d.d);
  // {kWidth, 20, 5}: ten samples per field, sensitivity 20 and gap 5, as the case names use them.
  return HotKeys(reference.data(), scan.data(), {kWidth, 20, 5});
}

TEST(KeyCompare, HotSamplesAndRuns) {
  const std::array<bool, kKeyFields> none{};
  // With the reference at 160, darkenings of exactly 20 and of 150 are both cold, so the band is
  // open at both ends; a run needs five hot samples in a row within one field, as samples 5..9 of
  // field 3 show, while 3 + 3 split by a cold sample or by a field edge never make one.
  const CompareCase cases[] = {
      {"nothing changed", {}, none},
      {"d 21 over the gap", {{0, 2, 5, 21}}, {true, false, false, false, false, false}},
      {"d equal to the sensitivity", {{1, 0, 10, 20}}, none},
      {"d 149", {{1, 0, 5, 149}}, {false, true, false, false, false, false}},
      {"d 150 is no finger", {{1, 0, 10, 150}}, none},
      {"a brighter scan", {{1, 0, 10, -60}}, none},
      {"gap - 1 hot samples", {{3, 0, 4, 60}}, none},
      {"gap hot samples at the field's end", {{3, 5, 5, 60}}, {false, false, false, true, false, false}},
      {"a cold sample resets the run", {{2, 0, 3, 60}, {2, 4, 3, 60}}, none},
      {"runs do not cross fields", {{4, 7, 3, 60}, {5, 0, 3, 60}}, none},
      {"keys 2 and 4", {{2, 0, 6, 60}, {4, 3, 6, 60}}, {false, false, true, false, true, false}},
  };
  for (const CompareCase& c : cases) EXPECT_EQ(Compare(c.darkenings), c.hot) << c.what;
}

}  // namespace
