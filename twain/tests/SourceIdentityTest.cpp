/*
 * Checks how MakeSourceIdentity turns family, product and edition texts into a TW_IDENTITY: the
 * version text, major and minor numbers parsed from it, field lengths and fixed fields.
 */
#include "SourceIdentity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SourceIdentityTest, VersionIsParsedFromTheEditionText) {
  struct Case {
    const char* text;
    const char* info;
    int major;
    int minor;
  } cases[] = {{"V2.10", "2.10", 2, 10}, {"V3.125", "3.125", 3, 12}, {"00.00", "0.00", 0, 0}, {"V7", "7", 0, 0}, {"", "", 0, 0}};
  for (const Case& c : cases) {
    const TW_IDENTITY identity = MakeSourceIdentity("F", "P", c.text);
    EXPECT_EQ(std::string(c.info), identity.Version.Info) << c.text;
    EXPECT_EQ(c.major, int{identity.Version.MajorNum}) << c.text;
    EXPECT_EQ(c.minor, int{identity.Version.MinorNum}) << c.text;
  }
}

TEST(SourceIdentityTest, IdentityFieldsAreBounded) {
  const std::string longText(80, 'x');
  const TW_IDENTITY identity = MakeSourceIdentity(longText, "Product", "V" + longText);
  EXPECT_EQ(std::string(33, 'x'), identity.ProductFamily);
  EXPECT_EQ(std::string(19, 'x'), identity.Version.Info);
  EXPECT_EQ(std::string("Torvane"), identity.Manufacturer);
  EXPECT_EQ(3u, TW_UINT32(identity.SupportedGroups));
  EXPECT_EQ(6, int{identity.ProtocolMinor});
  char field[4] = {'a', 'b', 'c', 'd'};
  // A field with no terminator yields all of its bytes.
  EXPECT_EQ("abcd", TwainText(field, sizeof field));
}

}  // namespace
