/*
 * Tests ModelIni's number parsing and its reading and writing of keys in one INI section, using
 * the fixture's LongFolder for the files.
 */
#include "DeviceFixture.h"
#include "ModelIni.h"

namespace {

// Each case gives ParseNumbers' count of stored numbers and the three slots. Parsing stops at the
// first word that is not a number, and values outside int16_t are saturated.
TEST(ModelIni, ParseNumbers) {
  struct Case {
    const char* text;
    int found;
    int16_t first, second, third;
  };
  const Case cases[] = {
      {"300 150 0", 3, 300, 150, 0},
      {"  -150\t+7 ", 2, -150, 7, 9},
      {"12 x 5", 1, 12, 9, 9},        // stops at the first word that is not a number
      {"70000 -70000", 2, 32767, -32768, 9},  // saturated, not wrapped
      {"", 0, 9, 9, 9},
      {"1 2 3 4", 3, 1, 2, 3},        // no more than asked
  };
  for (const Case& c : cases) {
    // The 9s mark slots ParseNumbers never wrote, so a case can tell an untouched slot from a
    // parsed one.
    int16_t out[3] = {9, 9, 9};
    EXPECT_EQ(c.found, ParseNumbers(c.text, out, 3)) << c.text;
    EXPECT_EQ(c.first, out[0]) << c.text;
    EXPECT_EQ(c.second, out[1]) << c.text;
    EXPECT_EQ(c.third, out[2]) << c.text;
  }
}

TEST(ModelIni, KeysOfOneSection) {
  LongFolder folder;
  folder.Write("model.ini", "[M]\r\nA=-12\r\nB=abc\r\nC=1 2\r\nD=\r\n[N]\r\nA=5\r\n");
  // Reads only section M, so the A=5 under [N] stays out of it; the last check opens N with a
  // second object.
  const ModelIni ini(folder.File("model.ini"), "M");
  EXPECT_EQ(-12, ini.Int("A", 3));
  EXPECT_EQ(3, ini.Int("B", 3)) << "no number: the default";
  EXPECT_EQ(3, ini.Int("D", 3));
  EXPECT_EQ(3, ini.Int("Z", 3));
  int16_t list[3] = {};
  // C holds two numbers, so its text replaces the default and list[2] keeps the 0 it started with.
  EXPECT_EQ(2, ini.Numbers("C", "7 7 7", list, 3));
  EXPECT_EQ(0, list[2]);
  EXPECT_EQ(3, ini.Numbers("Z", "7 8 9", list, 3)) << "an absent key reads its default text";
  EXPECT_EQ(9, list[2]);
  EXPECT_EQ("1", ini.Text("C", "", 1)) << "at most the characters asked for";
  ASSERT_TRUE(ini.WriteInt("E", -4));
  EXPECT_EQ(-4, ini.Int("E", 0));
  EXPECT_EQ(5, ModelIni(folder.File("model.ini"), "N").Int("A", 0));
}

}  // namespace
