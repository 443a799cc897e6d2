/*
 * Tests two loaders of key records. LoadDefaultKeys builds the six default keys from a
 * DefaultKeySource of attribute and text callbacks plus edition settings. LoadKeyConfig and
 * SaveKeyConfig read and write each key's KeyAttribN profile section, which holds the extra
 * application paths and the current action. KeyConfigEnvironment supplies a file-exists test and a
 * display-name lookup: applications whose file is missing are dropped, and CurAct is moved or
 * reset to match the list that remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "DefaultKey.h"
#include "FakeProfile.h"
#include "KeyActionConfig.h"

namespace {

// Each value encodes where it came from. Attribute 0 is the app key ("nbocopy" for key 3),
// attribute 11 is always "1", and 14 gives key minus 2. Any other attribute gives
// attribute*10+key, so attribute 4 of key 1 is "41".
DefaultKeySource Source(int oemId, const std::string& title, bool colorCopy) {
  DefaultKeySource s;
  s.attribute = [](int key, int attribute) -> std::string {
    if (attribute == 0) return key == 3 ? "nbocopy" : "app" + std::to_string(key);
    if (attribute == 11) return "1";
    if (attribute == 14) return std::to_string(key - 2);
    return std::to_string(attribute * 10 + key);
  };
  s.text = [](int id) { return "text" + std::to_string(id); };
  s.oemId = oemId;
  s.mainTitle = title;
  s.useColorCopy = colorCopy;
  return s;
}

}  // namespace

// Labels come from text ids, and "text" plus the id shows which one. Edition 0 with the title
// exactly "NimboKey" swaps the third and fourth labels, "NimboKeys" does not, and oemId 3 uses
// another set.
TEST(DefaultKeys, LabelsByEdition) {
  const struct {
    int oemId;
    const char* title;
    std::array<int, 6> ids;
  } cases[] = {
      {0, "Control Center", {1, 21, 3, 4, 5, 6}},
      {0, "NimboKey", {1, 21, 4, 3, 5, 6}},
      {0, "NimboKeys", {1, 21, 3, 4, 5, 6}},
      {3, "NimboKey", {4, 5, 6, 2, 3, 10}},
  };
  for (const auto& c : cases) {
    const auto keys = LoadDefaultKeys(Source(c.oemId, c.title, false));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(keys[i].Label, "text" + std::to_string(c.ids[i])) << c.title << i;
  }
}

// UiAction 41 is attribute 4 of key 1, Resolution 101 is attribute 10 of key 1, UiShortcut -2 is
// attribute 14 of key 0, and Framed 185 is attribute 18 of key 5. ScanMode 1 comes from attribute
// 11. Only the copy key, found by its app key without regard to case, gets mode 0 when colour copy
// is on.
TEST(DefaultKeys, AttributesAndTheColourCopySwitch) {
  for (bool colorCopy : {false, true}) {
    const auto keys = LoadDefaultKeys(Source(0, "x", colorCopy));
    EXPECT_EQ(keys[1].AppKey, "app1");
    EXPECT_EQ(keys[1].UiAction, 41);
    EXPECT_EQ(keys[1].Resolution, 101);
    EXPECT_EQ(keys[0].UiShortcut, -2);
    EXPECT_EQ(keys[5].Framed, 185);
    EXPECT_EQ(keys[3].ScanMode, colorCopy ? 0 : 1) << "the copy key, named without regard to case";
    EXPECT_EQ(keys[2].ScanMode, 1);
  }
}

namespace {

// A path exists only if it is in the list, and its display name is "name of " plus the path.
KeyConfigEnvironment Files(std::vector<std::string> existing) {
  return {[existing](const std::string& p) {
            return std::find(existing.begin(), existing.end(), p) != existing.end();
          },
          [](const std::string& p) { return "name of " + p; }};
}

}  // namespace

// CurAct 0 to 5 picks a default action, and 6 onward picks extra application CurAct-6 among those
// kept; anything else falls back to the key's own index, 0 here. Only C:\p0 and C:\p1 exist, so a
// count of 5 still keeps two, and 99 is past them.
TEST(KeyConfig, CurActIsKeptInsideTheKeysActions) {
  const struct {
    const char* curAct;
    const char* count;
    int want;
  } cases[] = {
      {"-1", "0", 0},   // before the default records
      {"5", "0", 5},    // another key's default action
      {"6", "0", 0},    // an extra application that is not listed
      {"7", "2", 7},    // the second of two existing applications
      {"8", "2", 0},    // past the list
      {"99", "5", 0},   // stale entries beyond the count are ignored
  };
  for (const auto& c : cases) {
    FakeProfile profile;
    profile.Set("KeyAttrib0", "CurAct", c.curAct);
    profile.Set("KeyAttrib0", "ExtraActCount", c.count);
    for (int j = 0; j < 5; ++j) profile.Set("KeyAttrib0", "ExtraAct" + std::to_string(j), "C:\\p" + std::to_string(j));
    const auto configs = LoadKeyConfig(profile, Files({"C:\\p0", "C:\\p1"}));
    EXPECT_EQ(configs[0].CurAct, c.want) << c.curAct << "/" << c.count;
  }
}

// KeyAttrib2 keeps only here.exe, because gone.exe is missing and stale.exe sits beyond the count
// of 2. CurAct 7 (here.exe, second) therefore becomes 6 (here.exe, now first). KeyAttrib3's only
// application is gone, so its 6 falls back to 3, its own index.
TEST(KeyConfig, ADroppedApplicationMovesTheCurrentOneAlongOrFallsBack) {
  FakeProfile profile;
  profile.Set("KeyAttrib2", "CurAct", "7");
  profile.Set("KeyAttrib2", "ExtraActCount", "2");
  profile.Set("KeyAttrib2", "ExtraAct0", "C:\\gone.exe");
  profile.Set("KeyAttrib2", "ExtraAct1", "C:\\here.exe");
  profile.Set("KeyAttrib2", "ExtraAct2", "C:\\stale.exe");
  profile.Set("KeyAttrib3", "CurAct", "6");
  profile.Set("KeyAttrib3", "ExtraActCount", "1");
  profile.Set("KeyAttrib3", "ExtraAct0", "C:\\gone.exe");
  const auto configs = LoadKeyConfig(profile, Files({"C:\\here.exe", "C:\\stale.exe"}));
  EXPECT_EQ(configs[2].paths, std::vector<std::string>{"C:\\here.exe"});
  EXPECT_EQ(configs[2].names, std::vector<std::string>{"name of C:\\here.exe"});
  EXPECT_EQ(configs[2].CurAct, 6) << "still the same application";
  EXPECT_EQ(configs[3].CurAct, 3);
  for (int i : {0, 1, 4, 5}) EXPECT_EQ(configs[i].CurAct, i);
}

// displayName is asked only for kept paths, key by key and in list order; a path listed under two
// keys is asked twice.
TEST(KeyConfig, NamesAreAskedOnceForEachApplicationKeptInListOrder) {
  FakeProfile profile;
  profile.Set("KeyAttrib1", "ExtraActCount", "3");
  profile.Set("KeyAttrib1", "ExtraAct0", "C:\\b.exe");
  profile.Set("KeyAttrib1", "ExtraAct1", "C:\\gone.exe");
  profile.Set("KeyAttrib1", "ExtraAct2", "C:\\a.exe");
  profile.Set("KeyAttrib4", "ExtraActCount", "1");
  profile.Set("KeyAttrib4", "ExtraAct0", "C:\\b.exe");
  std::vector<std::string> asked;
  KeyConfigEnvironment env = Files({"C:\\a.exe", "C:\\b.exe"});
  env.displayName = [&asked](const std::string& p) {
    asked.push_back(p);
    return p;
  };
  LoadKeyConfig(profile, env);
  EXPECT_EQ(asked, (std::vector<std::string>{"C:\\b.exe", "C:\\a.exe", "C:\\b.exe"}));
}

// A count of 2147483647 leads to at most kMaxExtraApplications reads. The profile throws after ten
// times that many reads, so following the raw count would fail the test. Only p1 is kept, so
// CurAct 7 becomes 6. CanAddApplication holds below kMaxExtraApplications paths and fails at it.
TEST(KeyConfig, ADamagedCountReadsAtMostTheApplicationsAKeyKeeps) {
  struct CountingProfile : FakeProfile {
    mutable int reads = 0;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override {
      if (++reads > 10 * kMaxExtraApplications) throw std::runtime_error("reads without end");
      return FakeProfile::GetString(section, key, defaultValue);
    }
  };
  CountingProfile profile;
  profile.Set("KeyAttrib4", "ExtraActCount", "2147483647");
  profile.Set("KeyAttrib4", "CurAct", "7");
  profile.Set("KeyAttrib4", "ExtraAct1", "C:\\p1");
  profile.Set("KeyAttrib4", "ExtraAct" + std::to_string(kMaxExtraApplications), "C:\\beyond");
  const auto configs = LoadKeyConfig(profile, Files({"C:\\p1", "C:\\beyond"}));
  EXPECT_EQ(profile.reads, kMaxExtraApplications);
  EXPECT_EQ(configs[4].paths, std::vector<std::string>{"C:\\p1"});
  EXPECT_EQ(configs[4].CurAct, 6) << "the application it named, now the first";
  KeyActionConfig full;
  full.paths.assign(kMaxExtraApplications - 1, "C:\\a.exe");
  EXPECT_TRUE(full.CanAddApplication());
  full.paths.push_back("C:\\b.exe");
  EXPECT_FALSE(full.CanAddApplication());
}

// Writes ExtraActCount, each ExtraActN and CurAct per key; loading back with the same files
// present gives the same paths and current action.
TEST(KeyConfig, SaveWritesCountPathsAndCurrentAction) {
  FakeProfile profile;
  std::array<KeyActionConfig, 6> configs;
  for (int i = 0; i < 6; ++i) configs[i].CurAct = i;
  configs[1].paths = {"C:\\a.exe", "C:\\b.exe"};
  configs[1].CurAct = 7;
  SaveKeyConfig(profile, configs);
  EXPECT_EQ(profile.Get("KeyAttrib1", "ExtraActCount"), "2");
  EXPECT_EQ(profile.Get("KeyAttrib1", "ExtraAct1"), "C:\\b.exe");
  EXPECT_EQ(profile.Get("KeyAttrib1", "CurAct"), "7");
  EXPECT_EQ(profile.Get("KeyAttrib5", "CurAct"), "5");
  const auto back = LoadKeyConfig(profile, Files({"C:\\a.exe", "C:\\b.exe"}));
  EXPECT_EQ(back[1].CurAct, 7);
  EXPECT_EQ(back[1].paths, configs[1].paths);
}
