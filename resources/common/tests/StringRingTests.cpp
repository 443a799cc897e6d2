#include "StringRing.h"

#include "TextRingCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringRing, CopiesFollowEachOtherAndStayIntact) {
  StringRing<32> ring;
  const char* a = ring.Copy("abc");
  const char* b = ring.Copy("defgh");
  EXPECT_EQ(b, a + 4);
  EXPECT_STREQ(a, "abc");
  EXPECT_STREQ(b, "defgh");
}

// 32 bytes: "0123456789" takes 11, twice 22, leaving 10 free.
TEST(StringRing, ACopyNeedingTheFreeCountOrMoreStartsOver) {
  const struct {
    const char* third;
    bool restarts;
  } cases[] = {{"12345678", false}, {"123456789", true}, {"1234567890", true}};
  for (const auto& c : cases) {
    StringRing<32> ring;
    const char* first = ring.Copy("0123456789");
    const char* second = ring.Copy("0123456789");
    const char* third = ring.Copy(c.third);
    EXPECT_EQ(third == first, c.restarts) << c.third;
    EXPECT_STREQ(third, c.third);
    EXPECT_STREQ(second, "0123456789");
  }
}

TEST(StringRing, OldestCopyIsOverwrittenAfterTheWrap) {
  StringRing<16> ring;
  const char* first = ring.Copy("aaaaaaa");   // 8 bytes
  const char* second = ring.Copy("bbbbbb");   // 7 bytes, 1 left
  const char* third = ring.Copy("cc");        // restarts over "aaaaaaa"
  EXPECT_EQ(third, first);
  EXPECT_STREQ(first, "cc");
  EXPECT_STREQ(second, "bbbbbb");
}

TEST(StringRing, TextLongerThanTheAreaIsCut) {
  StringRing<16> ring;
  ring.Copy("x");
  const std::string longText(100, 'L');
  const char* copy = ring.Copy(longText);
  EXPECT_EQ(std::string(copy), std::string(15, 'L'));
  const char* next = ring.Copy("y");
  EXPECT_EQ(next, copy);  // the cut copy filled the area; the next starts over
  EXPECT_STREQ(ring.Copy(""), "");
}

// The outside check that the libraries' tests use, run on a ring of known
// size: it follows every copy and sees the exact-fit start-over.
TEST(StringRing, OutsideCheckFollowsTheRing) {
  StringRing<64> ring;
  const std::vector<TextCall> calls = {[&] { return ring.Copy("ab"); }, [&] { return ring.Copy("abcdefghij"); },
                                       [&] { return ring.Copy(""); }};
  const TextRingResult result = CheckTextRing(64, calls);
  EXPECT_TRUE(result.wrapped);
  EXPECT_TRUE(result.exactFitWrapped);
}

}  // namespace
