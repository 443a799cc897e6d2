/*
 * Checks the button detector against the fake scanner, profile and messenger, shared through one
 * DetectorContext: latch reads and clears, a failed read, Start, and the settings it saves.
 */
#include "CButtonKeyDetector.h"

#include "PollFakes.h"

#include <gtest/gtest.h>

namespace {

class ButtonKeys : public ::testing::Test {
 protected:
  FakeScanner scanner;
  FakeProfile profile;
  FakeMessenger messenger;
  DetectorContext context{scanner, profile, messenger};
};

TEST_F(ButtonKeys, LatchDecodingClearsTheLatchAfterEachRead) {
  const struct {
    int16_t latch;
    int16_t key;
  } cases[] = {{0, 6}, {0x0A, 1}, {0x20, 5}, {0x40, 6}, {0x3F, 0}, {0x50, 4}};
  CButtonKeyDetector detector(context);
  for (const auto& c : cases) {
    scanner.latches = {c.latch};
    const int clears = scanner.latchClears;
    // -5 shows whether Poll wrote the key at all, and each read must clear the latch exactly once.
    int16_t key = -5;
    ASSERT_EQ(detector.Poll(&key), 1) << c.latch;
    EXPECT_EQ(key, c.key) << c.latch;
    EXPECT_EQ(scanner.latchClears, clears + 1) << c.latch;
  }
}

TEST_F(ButtonKeys, AFailedReadFailsThePollAndLeavesTheLatch) {
  CButtonKeyDetector detector(context);
  scanner.latches = {-1};
  // A latch of -1 is a failed read: key keeps 3 and no clear happens.
  int16_t key = 3;
  EXPECT_EQ(detector.Poll(&key), 0);
  EXPECT_EQ(key, 3);
  EXPECT_EQ(scanner.latchClears, 0);
}

TEST_F(ButtonKeys, StartClearsTheLatchAndAdvisesEppOnceOnSlowPorts) {
  // Four modes with two Starts each: every Start clears the latch, 8 clears in all. The EPP advice
  // is posted once per detector, and only for modes 2 and 3.
  for (int16_t mode : {2, 3, 4, 5}) {
    messenger.posted.clear();
    context.connectionMode = mode;
    CButtonKeyDetector detector(context);
    EXPECT_EQ(detector.Start(0), 1);
    EXPECT_EQ(detector.Start(1), 1);
    const std::vector<Posted> advice = {{PollMessage::Status, 8, 0}};
    EXPECT_EQ(messenger.posted, mode == 2 || mode == 3 ? advice : std::vector<Posted>()) << mode;
  }
  EXPECT_EQ(scanner.latchClears, 8);
}

TEST_F(ButtonKeys, SettingsAreTheButtonsOwnAndSavedAtTheEnd) {
  profile.Set("KeyProp", "NumOfKey", 5);
  // The INI's Sensitivity 33 is ignored: the button settings fix it at -1, and that -1 is what
  // gets saved.
  profile.Set("KeyProp", "Sensitivity", 33);
  {
    CButtonKeyDetector detector(context);
    const KeyDetectorSettings& s = *detector.GetSettings();
    EXPECT_EQ(s.KeyType, 2);
    EXPECT_EQ(s.NumOfKey, 5);
    EXPECT_EQ(s.Sensitivity, -1);
    EXPECT_EQ(s.WarmUpTime, 0);
    EXPECT_EQ(detector.CheckReady(), 1);
    EXPECT_EQ(detector.End(), 1);
  }
  EXPECT_EQ(profile.ReadInt("KeyProp", "KeyType", 0), 2);
  EXPECT_EQ(profile.ReadInt("KeyProp", "Sensitivity", 0), -1);
  EXPECT_EQ(profile.ReadInt("KeyProp", "NumOfKey", 0), 5);
}

}  // namespace
