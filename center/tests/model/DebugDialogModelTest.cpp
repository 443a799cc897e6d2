// The debug dialog's property fields and setter order, its connection texts,
// the key markers and the scan-line view's geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugDialogModel.h"
#include "ScanLinePlot.h"

namespace {

// Fake poll device that records every Set as "index=value" in call order; Get answers with the
// property's own index, NumberOfKeys reports 6 and all other queries return zero or null.
struct RecordingPoll : PollProperties {
  std::vector<std::string> sets;
  int Get(PollProperty p) override { return static_cast<int>(p); }
  void Set(PollProperty p, int v) override { sets.push_back(std::to_string(static_cast<int>(p)) + "=" + std::to_string(v)); }
  int ConnectMode() override { return 0; }
  int ConnectAddress() override { return 0; }
  int MotorPosition() override { return 0; }
  int KeyPosition(int) override { return 0; }
  int DefaultKeyPosition(int) override { return 0; }
  void OptimizeKeyPositions(int) override {}
  void ResetKeyPositions() override {}
  int NumberOfKeys() override { return 6; }
  int ScanLineSize() override { return 1; }
  const uint8_t* ReferenceLine() override { return nullptr; }
  const uint8_t* ScanLine() override { return nullptr; }
};

TEST(DebugFields, TableHoldsTheControlsRangesAndSetterOrder) {
  struct Row {
    PollProperty property;
    int control, spin, minimum, maximum, spinMinimum;
    bool readOnly;
  } expected[] = {
      {PollProperty::Interval, 1061, 1088, 10, 10000, 10, false},
      {PollProperty::Sensitivity, 1062, 1090, 1, 200, 5, false},
      {PollProperty::Dpi, 1063, 1093, 50, 600, 50, true},
      {PollProperty::ScanMode, 1064, 1095, 0, 3, 0, true},
      {PollProperty::PixelGap, 1065, 1097, 1, 100, 1, false},
      {PollProperty::KeyPosOffset, 1066, 1099, 0, 200, 0, false},
  };
  // Each PollFields row is compared with the expected row of the same index. Only Dpi and ScanMode
  // are read-only, and only Sensitivity has a spin minimum (5) above its field minimum (1).
  for (int i = 0; i < kPollPropertyCount; ++i) {
    const PollField& f = PollFields()[i];
    EXPECT_EQ(f.property, expected[i].property) << i;
    EXPECT_EQ(f.control, expected[i].control) << i;
    EXPECT_EQ(f.spin, expected[i].spin) << i;
    EXPECT_EQ(f.minimum, expected[i].minimum) << i;
    EXPECT_EQ(f.maximum, expected[i].maximum) << i;
    EXPECT_EQ(f.spinMinimum, expected[i].spinMinimum) << i;
    EXPECT_EQ(f.readOnly, expected[i].readOnly) << i;
  }
}

TEST(DebugFields, ApplyCallsTheSixSettersInTableOrderWithTheShownValues) {
  RecordingPoll poll;
  // Values are given in table order, so each recorded entry pairs the property index with the
  // value at the same position.
  ASSERT_TRUE(ApplyFields(poll, FieldValues{500, 3, 300, 1, 4, 200}));
  EXPECT_EQ(poll.sets, (std::vector<std::string>{"0=500", "1=3", "2=300", "3=1", "4=4", "5=200"}));
}

TEST(DebugFields, AFieldOutsideItsRangeOrNotANumberAppliesNothing) {
  const struct {
    FieldValues values;
    int bad;
  } cases[] = {
      {FieldValues{10, 1, 50, 0, 1, 0}, -1},
      {FieldValues{10000, 200, 600, 3, 100, 200}, -1},
      {FieldValues{9, 1, 50, 0, 1, 0}, 0},
      {FieldValues{10, 201, 50, 0, 1, 0}, 1},
      {FieldValues{10, 1, 601, 0, 1, 0}, 2},
      {FieldValues{10, 1, 50, 4, 1, 0}, 3},
      {FieldValues{10, 1, 50, 0, 0, 0}, 4},
      {FieldValues{10, 1, 50, 0, 1, -1}, 5},
      {FieldValues{10, 1, 50, 0, std::nullopt, 0}, 4},
  };
  // The first two cases are every field at its minimum and every field at its maximum; both pass
  // and report -1. Each other case moves one field one step past a bound, or leaves PixelGap
  // without a number. ApplyFields is all or nothing: six setter calls when valid, none at all
  // otherwise.
  for (const auto& c : cases) {
    EXPECT_EQ(FirstBadField(c.values), c.bad);
    RecordingPoll poll;
    EXPECT_EQ(ApplyFields(poll, c.values), c.bad < 0);
    EXPECT_EQ(poll.sets.size(), c.bad < 0 ? 6u : 0u);
  }
}

TEST(DebugTexts, ConnectionModeAndAddress) {
  const struct {
    int mode;
    const char *start, *refresh;
  } modes[] = {{2, "SPP", "SPP"}, {3, "EPP", "LPT"}, {4, "EPP", "EPP"}, {5, "EPP", "USB"}, {0, "EPP", ""},
               {1, "EPP", ""},    {6, "EPP", ""}};
  // Modes 2 to 5 have their own texts. Any other mode falls back to "EPP" for the start text and
  // to an empty refresh text.
  for (const auto& m : modes) {
    EXPECT_EQ(StartModeText(m.mode), m.start) << m.mode;
    EXPECT_EQ(RefreshModeText(m.mode), m.refresh) << m.mode;
  }
  // The address is shown as lowercase hex with no prefix or padding.
  EXPECT_EQ(AddressText(0x378), "378");
  EXPECT_EQ(AddressText(0x3BC), "3bc");
}

TEST(KeyMarkers, TheLastKeyPressedStaysMarkedThroughIdleTicks) {
  KeyMarkers markers;
  for (int k = 0; k < kKeyCount; ++k) EXPECT_FALSE(markers.Marked(k));
  // Show returns true only when the mark moves to a valid key. A key of 6 or -1 returns false and
  // leaves the previous mark in place.
  EXPECT_TRUE(markers.Show(2));
  EXPECT_FALSE(markers.Show(6)) << "no key: posted on every idle tick";
  EXPECT_FALSE(markers.Show(-1));
  for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(markers.Marked(k), k == 2) << k;
  // Marking a new key clears the old one, so at most one key is marked.
  EXPECT_TRUE(markers.Show(5));
  EXPECT_FALSE(markers.Marked(2));
  EXPECT_TRUE(markers.Marked(5));
}

TEST(ScanLinePlot, KeyZonesAndSamplePoints) {
  // Width 300 split across 6 keys gives zones 50 pixels wide. Sample index 599 maps to x 299
  // because the division truncates, value 300 reaches the top row 0, and index 600, the sample
  // count, is outside the line.
  const ScanLinePlot plot(300, 150, 600, 6);
  EXPECT_EQ(plot.KeyZones(), (std::vector<int>{0, 50, 100, 150, 200, 250}));
  EXPECT_EQ(plot.Sample(0, 0), (PlotPoint{0, 150}));
  EXPECT_EQ(plot.Sample(599, 300), (PlotPoint{299, 0}));
  EXPECT_EQ(plot.Sample(300, 150), (PlotPoint{150, 75}));
  EXPECT_EQ(plot.Sample(600, 10), std::nullopt);
  // 320 / 5 = 64 per zone.
  EXPECT_EQ(ScanLinePlot(320, 100, 1, 5).KeyZones(), (std::vector<int>{0, 64, 128, 192, 256}));
  EXPECT_TRUE(ScanLinePlot(300, 150, 600, 0).KeyZones().empty());
  // With zero keys there are no zones, and with zero samples every Sample is empty.
  EXPECT_EQ(ScanLinePlot(300, 150, 0, 6).Sample(0, 10), std::nullopt);
}

TEST(ScanLinePlot, MouseReadingAndACollapsedView) {
  const ScanLinePlot plot(300, 150, 600, 6);
  // Reading inverts Sample: x 299 gives index 299 * 600 / 300 = 598, and y 149, one row above the
  // bottom, gives value 2.
  EXPECT_EQ(plot.Reading(150, 75), (PlotPoint{300, 150}));
  EXPECT_EQ(plot.Reading(0, 0), (PlotPoint{0, 300}));
  EXPECT_EQ(plot.Reading(299, 149), (PlotPoint{598, 2}));
  // A view with zero width or zero height yields no reading, no zones and no samples.
  EXPECT_EQ(ScanLinePlot(0, 150, 600, 6).Reading(10, 10), std::nullopt);
  EXPECT_EQ(ScanLinePlot(300, 0, 600, 6).Reading(10, 10), std::nullopt);
  EXPECT_TRUE(ScanLinePlot(0, 0, 600, 6).KeyZones().empty());
  EXPECT_EQ(ScanLinePlot(0, 0, 600, 6).Sample(1, 1), std::nullopt);
}

}  // namespace
