/*
 * Tests the string library through its C functions: fixed texts and their list counts, empty text
 * for unknown ids, texts for every listed id, the form of the name lists and the German switch.
 */
#include "ZqStr32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Splits at each ';'; a final ';' adds no empty item, but a doubled one does, so "a;b;" gives a
// and b while "a;;" gives a and an empty item.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
    items.push_back(text.substr(start, end - start));
  if (start < text.size()) items.push_back(text.substr(start));
  return items;
}

TEST(ZqStr32, FixedTexts) {
  EXPECT_STREQ(STR_LoadString(2001), "scanui.ini");
  EXPECT_STREQ(STR_LoadString(2006), "ZqRes32g.dll");
  EXPECT_EQ(Split(STR_LoadString(2114)).size(), 7u);
  EXPECT_EQ(Split(STR_LoadString(2115)).size(), 6u);
  EXPECT_NE(std::string(STR_LoadString(2109)).find("%s"), std::string::npos);
}

TEST(ZqStr32, UnknownIdGivesEmptyText) {
  // The ids lie around and between the ranges that have texts, as well as far below and above
  // them.
  for (int id : {0, -1, 2000, 2004, 3000, 3008, 65536}) {
    ASSERT_NE(STR_LoadString(id), nullptr) << id;
    EXPECT_STREQ(STR_LoadString(id), "") << id;
  }
}

TEST(ZqStr32, EveryListedIdHasAText) {
  std::vector<int> ids = {2001, 2002, 2003, 2006, 2109, 2106, 2302, 2305, 2107, 2108, 2150, 2151, 2301, 2303, 2304};
  for (int id = 2015; id <= 2037; ++id) ids.push_back(id);
  for (int id = 2050; id <= 2072; ++id) ids.push_back(id);
  for (int id = 2101; id <= 2105; ++id) ids.push_back(id);
  for (int id = 2110; id <= 2116; ++id) ids.push_back(id);
  for (int id = 2122; id <= 2125; ++id) ids.push_back(id);
  for (int id = 2152; id <= 2160; ++id) ids.push_back(id);
  for (int id = 2201; id <= 2207; ++id) ids.push_back(id);
  for (int id = 3001; id <= 3007; ++id) ids.push_back(id);
  for (int id : ids) EXPECT_STRNE(STR_LoadString(id), "") << id;
}

// Each list: its names, every one followed by ';', and a closing ';'.
TEST(ZqStr32, NameListsHaveTheirCountsAndClosingSemicolon) {
  const struct {
    int id;
    size_t names;
  } lists[] = {{3001, 8}, {3002, 2}, {3003, 5}, {3004, 4}, {3005, 4}, {3006, 6}, {3007, 12}};
  for (const auto& list : lists) {
    std::string text = STR_LoadString(list.id);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), ";;") << list.id;
    // Dropping the closing ';' leaves names each followed by ';', so Split returns exactly the
    // names; "a;b;;" becomes "a;b;", giving a and b.
    std::vector<std::string> names = Split(text.substr(0, text.size() - 1));
    EXPECT_EQ(names.size(), list.names) << list.id;
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); }))
        << list.id;
    EXPECT_LT(text.size(), 256u) << list.id;  // the name-list lookups work in 256 bytes
  }
}

TEST(ZqStr32, GermanSwitchFollowsTheBuild) {
#ifdef ZQ_GERMAN_VERSION
  EXPECT_NE(STR_IsGermanVersion(), 0);
#else
  EXPECT_EQ(STR_IsGermanVersion(), 0);
#endif
}

}  // namespace
