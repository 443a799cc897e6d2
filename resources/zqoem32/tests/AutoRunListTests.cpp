/*
 * Checks AutoRunListField on fields past the end, empty fields, trailing junk and values beyond 16
 * bits: "-1" becomes 0xFFFF and 70000 becomes 4464.
 */
#include "AutoRunList.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoRunList, FieldsOfACommaSeparatedList) {
  const struct {
    const char* list;
    int field;
    uint16_t value;
  } cases[] = {
      {"1,2,3,4", 0, 1}, {"1,2,3,4", 1, 2}, {"1,2,3,4", 3, 4}, {"10,20", 1, 20}, {"640,480,0,0", 0, 640},
      {"1,2", 2, 0},     {"1,2", 3, 0},     {"", 0, 0},        {"7", 1, 0},     {",5", 0, 0},
      {",5", 1, 5},      {"-1,0", 0, 0xFFFF}, {"70000", 0, 70000 - 65536},      {"12x,3", 0, 12},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoRunListField(c.list, c.field), c.value) << c.list << " #" << c.field;
}

}  // namespace
