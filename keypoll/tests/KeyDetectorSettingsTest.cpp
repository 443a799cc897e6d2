/*
 * Checks how the optical detector's settings come out of the profile's KeyProp section: defaults
 * unless KeyType is 1, clamping of the three tunable values, fixed values for the rest, and the
 * write-back of all eight when the detector is destroyed.
 */
#include "COpticalKeyDetector.h"
#include "KeyDetectorSettings.h"

#include "PollFakes.h"

#include <gtest/gtest.h>

namespace {

// Builds a profile holding only the given KeyProp entries and reads the settings from it.
KeyDetectorSettings Optical(const std::map<std::string, int>& keyProp) {
  FakeProfile profile;
  for (const auto& [key, value] : keyProp) profile.Set("KeyProp", key, value);
  return ReadOpticalSettings(profile);
}

TEST(OpticalSettings, AbsentOrButtonKeyTypeGivesTheDefaults) {
  // Stored tunables are ignored here: without KeyType 1, whether missing, 2 or -1, every field
  // gets its default.
  for (const std::map<std::string, int>& keyProp :
       {std::map<std::string, int>{{"Sensitivity", 33}, {"PixelGap", 9}, {"KeyWidth", 120}},
        std::map<std::string, int>{{"KeyType", 2}, {"Sensitivity", 33}, {"PixelGap", 9}, {"KeyWidth", 120}},
        std::map<std::string, int>{{"KeyType", -1}}}) {
    const KeyDetectorSettings s = Optical(keyProp);
    EXPECT_EQ(s.KeyType, 1);
    EXPECT_EQ(s.Sensitivity, 20);
    EXPECT_EQ(s.PixelGap, 5);
    EXPECT_EQ(s.KeyWidth, 80);
    EXPECT_EQ(s.PollDPI, 150);
    EXPECT_EQ(s.PollScanMode, 1);
    EXPECT_EQ(s.NumOfKey, 6);
  }
}

TEST(OpticalSettings, ClampsAndForcedValues) {
  const struct {
    const char* key;
    int stored;
    int16_t KeyDetectorSettings::*field;
    int read;
  } cases[] = {
      {"Sensitivity", 1, &KeyDetectorSettings::Sensitivity, 2},
      {"Sensitivity", 61, &KeyDetectorSettings::Sensitivity, 60},
      {"Sensitivity", 33, &KeyDetectorSettings::Sensitivity, 33},
      {"PixelGap", 2, &KeyDetectorSettings::PixelGap, 3},
      {"PixelGap", 51, &KeyDetectorSettings::PixelGap, 50},
      {"KeyWidth", 19, &KeyDetectorSettings::KeyWidth, 20},
      {"KeyWidth", 250, &KeyDetectorSettings::KeyWidth, 200},
      {"KeyWidth", 100000, &KeyDetectorSettings::KeyWidth, 200},
      {"PollDPI", 300, &KeyDetectorSettings::PollDPI, 150},
      {"PollScanMode", 0, &KeyDetectorSettings::PollScanMode, 1},
      {"NumOfKey", 3, &KeyDetectorSettings::NumOfKey, 6},
      {"WarmUpTime", 40, &KeyDetectorSettings::WarmUpTime, 0},
  };
  // With KeyType 1, Sensitivity is held to 2..60, PixelGap to 3..50 and KeyWidth to 20..200, while
  // PollDPI, PollScanMode, NumOfKey and WarmUpTime keep fixed values whatever is stored.
  for (const auto& c : cases)
    EXPECT_EQ(Optical({{"KeyType", 1}, {c.key, c.stored}}).*c.field, c.read) << c.key << " " << c.stored;
}

TEST(OpticalSettings, TheEightValuesAreWrittenWhenTheDetectorGoes) {
  FakeScanner scanner;
  FakeProfile profile;
  FakeMessenger messenger;
  DetectorContext context{scanner, profile, messenger};
  profile.Set("KeyProp", "KeyType", 1);
  profile.Set("KeyProp", "Sensitivity", 61);
  // WarmUpTime comes from the ModelWarmUpSec section under the scanner's init key, not from
  // KeyProp.
  profile.Set("ModelWarmUpSec", "ZQScan6000", 3);
  {
    // The block ends the detector's life before the checks, since the values are written when it
    // goes.
    COpticalKeyDetector detector(context);
    detector.Start(1);
  }
  const std::map<std::string, int> written = {{"KeyType", 1},     {"PollDPI", 150},     {"KeyWidth", 80},
                                              {"Sensitivity", 60}, {"PixelGap", 5},      {"PollScanMode", 1},
                                              {"NumOfKey", 6},     {"WarmUpTime", 3}};
  // A default of -99 makes a key that was never written fail; Sensitivity reads back 60, the
  // clamped value, not the stored 61.
  for (const auto& [key, value] : written) EXPECT_EQ(profile.ReadInt("KeyProp", key, -99), value) << key;
}

}  // namespace
