/*
 * Checks DecimalValue against a table of texts: signs, trailing non-digits, texts with no leading
 * digits (a leading space, a lone sign, null), and saturation at both ends of the int range.
 */
#include "DecimalValue.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DecimalValue, LeadingDigitsAfterAnOptionalSign) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"300", 300},   {"-1", -1},  {"+7", 7},     {"255", 255},           {"12ab", 12},
               {"", 0},        {"abc", 0},  {"-", 0},      {" 5", 0},              {"99999999999", INT_MAX},
               {"-99999999999", INT_MIN},   {nullptr, 0},  {"-2147483648", INT_MIN}, {"2147483647", INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << (c.text ? c.text : "(null)");
}

}  // namespace
