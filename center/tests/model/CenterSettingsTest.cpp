/*
 * Tests the settings model, going only by what the assertions show. It checks the INI path derived
 * from the program path and the defaults read from an empty profile. It checks how the version
 * switches are clamped and gated, the exact writes Save makes, and the version label built from
 * four parts.
 */
#include "CenterSettings.h"

#include <gtest/gtest.h>

#include "FakeProfile.h"
#include "VersionText.h"

TEST(ProfileName, ReplacesTheFileNamesExtension) {
  const struct {
    const char* program;
    const char* ini;
  } cases[] = {
      {"C:\\a\\ZqCenter.exe", "C:\\a\\ZqCenter.ini"},
      {"C:\\my.tools\\ZqCenter.exe", "C:\\my.tools\\ZqCenter.ini"},
      {"C:\\my.tools\\ZqCenter", "C:\\my.tools\\ZqCenter.ini"},
      {"ZqCenter.exe", "ZqCenter.ini"},
      {"C:\\a\\Zq.Center.exe", "C:\\a\\Zq.Center.ini"},
  };
  // The extension after the last dot of the file name is replaced, and a name with no extension
  // gets ".ini" appended; a dot in a folder name or inside the file name is kept.
  for (const auto& c : cases) EXPECT_EQ(ProfileNameFor(c.program), c.ini) << c.program;
}

TEST(CenterSettings, DefaultsWithAnEmptyProfile) {
  FakeProfile profile;
  const CenterSettings s = CenterSettings::Load(profile);
  EXPECT_EQ(s.enablePolling, 1);
  EXPECT_EQ(s.invokeApp, 1);
  EXPECT_EQ(s.useColorCopy, 0);
  EXPECT_EQ(s.showVersion, 0);
  EXPECT_EQ(s.versionPos, 0);
  EXPECT_EQ(s.numOfVersionDigit, 2);
}

TEST(CenterSettings, VersionSwitchesAreClampedAndReadOnlyWithShowVersion) {
  const struct {
    const char *show, *pos, *digits;
    int wantPos, wantDigits;
  } cases[] = {
      {"1", "-3", "7", 0, 4}, {"1", "5", "0", 1, 2}, {"1", "1", "3", 1, 3}, {"0", "1", "3", 0, 2},
  };
  // Cases with ShowVersion 1: pos -3 goes up to 0, digits 7 come down to 4, pos 5 comes down to 1,
  // and digits 0 go back to 2. With ShowVersion 0 both keep their defaults, 0 and 2, although the
  // profile holds 1 and 3.
  for (const auto& c : cases) {
    FakeProfile profile;
    profile.Set("ControlCenter", "ShowVersion", c.show);
    profile.Set("ControlCenter", "VersionPos", c.pos);
    profile.Set("ControlCenter", "NumOfVersionDigit", c.digits);
    const CenterSettings s = CenterSettings::Load(profile);
    EXPECT_EQ(s.versionPos, c.wantPos) << c.show << c.pos;
    EXPECT_EQ(s.numOfVersionDigit, c.wantDigits) << c.show << c.digits;
  }
}

TEST(CenterSettings, ShutDownWritesTheFourSwitches) {
  FakeProfile profile;
  CenterSettings s;
  s.enablePolling = 0;
  s.invokeApp = 1;
  s.useColorCopy = 1;
  s.showVersion = 0;
  s.Save(profile);
  // Save writes exactly these four keys in this order; VersionPos and NumOfVersionDigit are never
  // written back.
  EXPECT_EQ(profile.writes, (std::vector<std::string>{"ControlCenter/EnablePolling=0", "ControlCenter/InvokeApp=1",
                                                      "ControlCenter/UseColorCopy=1", "ControlCenter/ShowVersion=0"}));
}

TEST(VersionText, ShowsTheClampedNumberOfParts) {
  const std::array<int, 4> parts{1, 2, 30, 4};
  EXPECT_EQ(BuildVersionText(parts, 2), "v1.2");
  EXPECT_EQ(BuildVersionText(parts, 3), "v1.2.30");
  EXPECT_EQ(BuildVersionText(parts, 7), "v1.2.30.4");
  // A count of 7 is held to the four parts and 0 is raised to the two-part minimum.
  EXPECT_EQ(BuildVersionText(parts, 0), "v1.2");
}
