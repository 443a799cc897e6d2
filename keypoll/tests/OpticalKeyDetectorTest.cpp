/*
 * Runs COpticalKeyDetector against the fakes: Start prepares the driver's wave test and, when
 * asked to calibrate, warms up and calibrates; each Poll reads one scanned line of six key fields
 * and reports the pressed key, with 6 meaning none. The first line after takeReference is set
 * becomes the reference that later lines are compared with, and an all-hot line replaces it.
 * Failures and state show through the debug sink and the messenger.
 */
#include "COpticalKeyDetector.h"

#include "PollFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 80;  // the default KeyWidth

class OpticalKeys : public ::testing::Test {
 protected:
  // A scanned line: every field 200, the pressed ones 60.
  static std::vector<uint8_t> Line(std::initializer_list<int> pressed, int width = kWidth) {
    // Pressed fields are 140 darker than the rest, inside the hot band for the default sensitivity
    // of 20.
    std::vector<uint8_t> line(size_t(6 * width), 200);
    for (int k : pressed) std::fill(line.begin() + k * width, line.begin() + (k + 1) * width, uint8_t(60));
    return line;
  }
  int16_t PollWith(COpticalKeyDetector& detector, std::vector<uint8_t> line) {
    scanner.line = std::move(line);
    int16_t key = -1;
    // Poll must succeed; key starts at -1 so a key that was never written shows.
    EXPECT_EQ(detector.Poll(&key), 1);
    return key;
  }

  FakeScanner scanner;
  FakeProfile profile;
  FakeMessenger messenger;
  DetectorContext context{scanner, profile, messenger};
};

TEST_F(OpticalKeys, StartWithoutCalibrationPreparesTheStandingLine) {
  COpticalKeyDetector detector(context);
  EXPECT_EQ(detector.takeReference, 1);
  ASSERT_EQ(detector.Start(0), 1);
  // Six fields of 80 plus 20 gives 500 samples, and the wave test is prepared with 80 pixels per
  // field.
  EXPECT_EQ(detector.LineLength(), 6 * kWidth + 20);
  EXPECT_EQ(scanner.keyPixels, kWidth);
  EXPECT_EQ(scanner.calibrations, 0);
  EXPECT_TRUE(messenger.posted.empty());
}

TEST_F(OpticalKeys, ReferenceThenKeysAndAllHotTakesANewReference) {
  COpticalKeyDetector detector(context);
  detector.Start(0);
  EXPECT_EQ(PollWith(detector, Line({})), 6) << "the first line is the reference";
  EXPECT_EQ(detector.takeReference, 0);
  EXPECT_EQ(PollWith(detector, Line({})), 6);
  // With two keys hot, 2 rather than 4 is reported, whatever order Line lists them in.
  EXPECT_EQ(PollWith(detector, Line({4, 2})), 2);
  EXPECT_EQ(PollWith(detector, Line({5})), 5);
  EXPECT_EQ(PollWith(detector, Line({0, 1, 2, 3, 4, 5})), 6) << "all hot: the lamp or the carriage changed";
  EXPECT_EQ(PollWith(detector, Line({0, 1, 2, 3, 4, 5})), 6) << "it is the reference now";
  EXPECT_EQ(PollWith(detector, Line({})), 6) << "brighter than the reference";

  // Forcing takeReference makes the next line the reference even with key 3 down, so the following
  // blank line, brighter there, shows no key.
  detector.takeReference = 1;
  EXPECT_EQ(PollWith(detector, Line({3})), 6);
  EXPECT_EQ(PollWith(detector, Line({})), 6) << "key 3 pressed is the reference";
}

TEST_F(OpticalKeys, FailedWaveTestOrMissingLinesFailThePoll) {
  FakeDebugSink debug;
  context.debug = &debug;
  COpticalKeyDetector detector(context);
  int16_t key = 2;
  EXPECT_EQ(detector.Poll(&key), 0) << "no lines before the first start";
  // Even a failed Poll writes 6 into key.
  EXPECT_EQ(key, 6);
  EXPECT_EQ(debug.panes[0], "Allocate memory for scan line fails");
  detector.Start(0);
  scanner.waveResult = 0;
  EXPECT_EQ(detector.Poll(&key), 0);
  EXPECT_EQ(debug.panes[0], "WaveTest fails");
}

TEST_F(OpticalKeys, ReadinessAndTheDebugWindowsView) {
  FakeDebugSink debug;
  context.debug = &debug;
  COpticalKeyDetector detector(context);
  const struct {
    int16_t answer;
    const char* pane;
  } cases[] = {{1, "Key is in position"}, {-1, "Key is hot not home"}, {0, "Key is not hot and home"}};
  for (const auto& c : cases) {
    scanner.hotVk = c.answer;
    // CheckReady passes the driver's IsScannerHotVKHome answer through and names it in debug pane
    // 0.
    EXPECT_EQ(detector.CheckReady(), c.answer);
    EXPECT_EQ(debug.panes[0], c.pane);
  }
  detector.Start(0);
  PollWith(detector, Line({}));
  EXPECT_EQ(PollWith(detector, Line({1, 3})), 1);
  // The sink is given the 480 samples of the six fields, not the 500 of the whole line, then the
  // two hot keys and key 1 as the one posted.
  EXPECT_EQ(debug.lineSamples, 6 * kWidth);
  EXPECT_EQ(debug.keysGot, 2);
  EXPECT_EQ(debug.keyPosted, 1);
}

TEST_F(OpticalKeys, WarmUpOncePerDetectorAndItsEndAtEveryCalibratingStart) {
  profile.Set("ModelWarmUpSec", "ZQScan6000", 250);
  COpticalKeyDetector detector(context);
  detector.Start(1);
  detector.Start(1);
  const std::vector<Posted> expected = {
      {PollMessage::Status, 7, 1}, {PollMessage::Status, 7, 0}, {PollMessage::Status, 7, 0}};
  // The first calibrating Start posts status 7 with 1, waits and posts 7 with 0; the second posts
  // only the 7 with 0 and does not wait again.
  EXPECT_EQ(messenger.posted, expected);
  EXPECT_EQ(messenger.waits, std::vector<int>{100}) << "ModelWarmUpSec is limited to 100";
  EXPECT_EQ(detector.GetSettings()->WarmUpTime, 100);
  // Calibration and the LER run happen at each Start(1).
  EXPECT_EQ(scanner.calibrations, 2);
  EXPECT_EQ(scanner.lerRuns, 2);

  COpticalKeyDetector second(context);
  // Set after the second detector is made, so the warm-up time is read at Start, not at
  // construction.
  profile.Set("ModelWarmUpSec", "ZQScan6000", 0);
  second.Start(1);
  EXPECT_EQ(messenger.waits, (std::vector<int>{100, 1})) << "at least a second";
}

TEST_F(OpticalKeys, EppAdviceOnlyOnSlowPortsAfterACalibratingStartAndOnce) {
  // Status 8 is the EPP advice: only modes 2 and 3 get it, only after Start(1), and a second
  // Start(1) does not repeat it.
  for (int16_t mode : {2, 3, 4, 5}) {
    messenger.posted.clear();
    context.connectionMode = mode;
    COpticalKeyDetector detector(context);
    detector.Start(0);
    detector.Start(1);
    detector.Start(1);
    const int advice = int(std::count(messenger.posted.begin(), messenger.posted.end(), Posted{PollMessage::Status, 8, 0}));
    EXPECT_EQ(advice, mode == 2 || mode == 3 ? 1 : 0) << mode;
  }
}

// The key width can be changed after the lines were made: it is held to what
// they hold, and never 0, so neither the compare nor the driver's wave test
// runs past them.
TEST_F(OpticalKeys, AWiderKeyWidthStaysWithinTheLines) {
  COpticalKeyDetector detector(context);
  detector.Start(0);
  // (6 * 80 + 20) / 6 = 83, the widest field of which six fit in the 500-sample line.
  const int most = (6 * kWidth + 20) / 6;
  const struct {
    int set, held;
  } cases[] = {{200, most}, {0, 1}, {-7, 1}, {30, 30}};
  for (const auto& c : cases) {
    KeyDetectorSettings s = *detector.GetSettings();
    s.KeyWidth = int16_t(c.set);
    detector.SetSettings(s);
    EXPECT_EQ(detector.GetSettings()->KeyWidth, c.held) << c.set;
  }
  KeyDetectorSettings s = *detector.GetSettings();
  s.KeyWidth = 200;
  detector.SetSettings(s);
  // The calibrating Start then prepares the wave test with the held 83.
  detector.Start(1);
  EXPECT_EQ(scanner.keyPixels, most);
  PollWith(detector, Line({}, most));
  EXPECT_EQ(PollWith(detector, Line({5}, most)), 5);
}

TEST_F(OpticalKeys, EndStopsTheWaveTests) {
  COpticalKeyDetector detector(context);
  // End answers 1 even without a prior Start.
  EXPECT_EQ(detector.End(), 1);
  EXPECT_EQ(scanner.endWaveTests, 1);
  EXPECT_EQ(detector.MoveToPosition(0, 0), 1);
}

}  // namespace
