/*
 * Tests the driver's name lists. Each Enum_ function fills a buffer with zero-terminated names,
 * ends it with an empty name and returns the count. Find_*ID maps a name to its index regardless
 * of case, and Find_*Name maps a code back to its name. SplitNames breaks semicolon-separated text
 * into the same layout and never writes past kNameListBytes. The Names helper reads any such
 * buffer back as a vector, so every test compares whole lists.
 */
#include "NameLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each name is followed by its own zero, and an empty name (a second zero in a row) ends the walk,
// so "a\0b\0\0" gives {"a", "b"}.
std::vector<std::string> Names(const char* list) {
  std::vector<std::string> names;
  for (; *list; list += std::strlen(list) + 1) names.emplace_back(list);
  return names;
}

TEST(NameLists, QualityListIsTheDriversOwn) {
  char buffer[kNameListBytes];
  // The nine quality names sit at indices 0 to 8, and these indices are the codes that the
  // Find_ScanQuality tests below use.
  ASSERT_EQ(Enum_ScanQuality(buffer), 9);
  std::vector<std::string> expected = {"None",     "Lossless(Q0)", "Lossy Q1", "Lossy Q2", "Lossy Q3",
                                       "Lossy Q4", "Q5",           "Q6",       "Q7"};
  EXPECT_EQ(Names(buffer), expected);
}

TEST(NameLists, EveryListHasItsCount) {
  char buffer[kNameListBytes];
  const struct {
    const char* what;
    int (*enumerate)(char*);
    int count;
  } lists[] = {{"CommMode", Enum_CommMode, 8},   {"ScannerType", Enum_ScannerType, 2},
               {"Attachment", Enum_Attachment, 5}, {"ScanMode", Enum_ScanMode, 4},
               {"ImgChannel", Enum_ImgChannel, 4}};
  for (const auto& list : lists) {
    EXPECT_EQ(list.enumerate(buffer), list.count) << list.what;
    EXPECT_EQ(Names(buffer).size(), size_t(list.count)) << list.what;
    // A null buffer gives -1 for these five lists. Filter and HTPattern are checked outside the
    // table because a null buffer makes them return their counts instead.
    EXPECT_EQ(list.enumerate(nullptr), -1) << list.what;
  }
  EXPECT_EQ(Enum_Filter(buffer), 6);
  EXPECT_EQ(Names(buffer).size(), 6u);
  EXPECT_EQ(Enum_HTPattern(buffer), 12);
  EXPECT_EQ(Names(buffer).size(), 12u);
}

TEST(NameLists, NullBufferGivesClassCountsAndWritesNothing) {
  EXPECT_EQ(Enum_Filter(nullptr), 6);
  EXPECT_EQ(Enum_HTPattern(nullptr), 12);
  EXPECT_EQ(Enum_ScanQuality(nullptr), -1);
}

TEST(NameLists, FindIdIgnoresCase) {
  // In the quality list "None" is 0, "Lossless(Q0)" 1 and "Lossy Q1" 2, so "lossy q4" is 5 and
  // "Q7" is 8. "Lossy Q5" matches nothing because the list holds only "Q5".
  EXPECT_EQ(Find_ScanQualityID("lossy q4"), 5);
  EXPECT_EQ(Find_ScanQualityID("NONE"), 0);
  EXPECT_EQ(Find_ScanQualityID("Q7"), 8);
  EXPECT_EQ(Find_ScanQualityID("Lossy Q5"), -1);
  EXPECT_EQ(Find_ScanQualityID(""), -1);
  EXPECT_EQ(Find_ScanQualityID(nullptr), -1);
  EXPECT_EQ(Find_CommModeID("usb"), 5);
  EXPECT_EQ(Find_FilterID("none"), 0);
  EXPECT_EQ(Find_HTPatternID("speckle"), 11);
}

TEST(NameLists, FindNameOfCodes) {
  const struct {
    int code;
    const char* name;
    int result;
  } cases[] = {{0, "None", 0}, {-3, "None", 0}, {5, "Lossy Q4", 0}, {8, "Q7", 0},
               {9, "", 1},     {65538, "Lossy Q1", 0} /* taken as 16-bit: 2 */, {-65536, "None", 0}};
  for (const auto& c : cases) {
    // The "stale" prefill shows that the output is always rewritten: code 9, one past the last
    // name, leaves "" and returns 1. 65538 is 0x10002, whose low 16 bits give 2; -65536 has low 16
    // bits of 0, giving "None".
    char out[kNameListBytes] = "stale";
    EXPECT_EQ(Find_ScanQualityName(c.code, out), c.result) << c.code;
    EXPECT_STREQ(out, c.name) << c.code;
  }
}

TEST(NameLists, UserDefinedFilterAndPatternHaveNoName) {
  char out[kNameListBytes];
  // The six filter names take indices 0 to 5, so index 6 has no name: the call returns nonzero and
  // leaves "". Pattern 12 behaves the same, and 11 is the last named pattern.
  EXPECT_NE(Find_FilterName(6, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_NE(Find_HTPatternName(12, out), 0);
  EXPECT_EQ(Find_HTPatternName(11, out), 0);
  EXPECT_STRNE(out, "");
  // Round trip: the name found for pattern 11 maps back to 11.
  EXPECT_EQ(Find_HTPatternID(out), 11);
}

TEST(NameLists, SplittingStopsAtEmptyNameOrMissingSemicolon) {
  const struct {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {{"a;b;;", {"a", "b"}}, {"a;b;;c;", {"a", "b"}}, {"a;b", {"a"}}, {";;", {}},
               {"", {}},            {"x;", {"x"}}};
  for (const auto& c : cases) {
    char out[kNameListBytes];
    // The 'Z' fill proves that SplitNames writes every terminator itself. The cases show that an
    // empty name ends the split ("c" after ";;" is lost) and that a last name without a semicolon
    // is dropped.
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(SplitNames(c.text, out), int(c.names.size())) << c.text;
    EXPECT_EQ(Names(out), c.names) << c.text;
  }
}

TEST(NameLists, OverlongTextStaysWithinTheBuffer) {
  std::string text;
  // name0 to name9 take 6 bytes each with their zero and name10 to name39 take 7 each, 270 in all.
  // The split must stop partway but keep the last name it writes whole.
  for (int i = 0; i < 40; ++i) text += "name" + std::to_string(i) + ";";
  text += ";";
  char out[kNameListBytes + 16];
  std::memset(out, 'Z', sizeof out);
  int count = SplitNames(text.c_str(), out);
  std::vector<std::string> names = Names(out);
  ASSERT_EQ(int(names.size()), count);
  EXPECT_GT(count, 20);
  EXPECT_LT(count, 40);
  EXPECT_EQ(names.back(), "name" + std::to_string(count - 1));
  // The 16 guard bytes past kNameListBytes must keep their 'Z'.
  for (int i = kNameListBytes; i < int(sizeof out); ++i) EXPECT_EQ(out[i], 'Z');
}

}  // namespace
