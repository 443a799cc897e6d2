/*
 * Checks SettingPanelModel, which edits a ScanRequest in place through numbered step commands,
 * together with the StepRepeat auto-repeat and the SettingPanelLayout button geometry. Most model
 * tests build a request with Request, hand the model a pointer to it, and inspect the request's
 * fields after Step, SelectValue, SelectToneSet, FollowImageType or ApplyDefaults. The test
 * messages name the amounts of the ids they use (+1, -1, +1000, +10000), and StepEffect reports
 * which kind of change a step made, or kNone when it was refused.
 */
#include <gtest/gtest.h>

#include "SettingPanelLayout.h"
#include "SettingPanelModel.h"
#include "StepRepeat.h"

namespace {

// A request in the given mode at 300 dpi, tone set 1, threshold 128 and every exposure 100; the
// expected values below start from these.
ScanRequest Request(int16_t mode) {
  ScanRequest request{};
  request.Param.ScanMode = mode;
  request.Param.Resolution = 300;
  request.Param.ImgChannel = 1;
  request.Param.Threshold = 128;
  for (int set = 0; set < 4; ++set) request.Param.Exposure[set] = 100;
  return request;
}

// Holds the request next to the model that points at it, so both live as long as the test.
struct Panel {
  explicit Panel(int16_t mode, int maxResolution = 4800, bool noTrueGray = false)
      : request(Request(mode)), model(maxResolution, noTrueGray) {
    model.SetRequest(&request, 1);
  }
  ScanRequest request;
  SettingPanelModel model;
};

// An unknown largest resolution (0) becomes 4800. A step that would leave 10..4800 is refused and
// changes nothing, while 3017 takes 1000 off, turning 4800 into 3800.
TEST(SettingPanelModel, ResolutionRangeAndItsEnds) {
  EXPECT_EQ(SettingPanelModel(0, false).MaxResolution(), 4800) << "an unknown largest resolution";
  Panel panel(1);
  panel.model.SelectValue(kValueResolution);
  panel.request.Param.Resolution = 4800;
  EXPECT_EQ(panel.model.Step(3010), StepEffect::kNone) << "+1 past the top";
  EXPECT_EQ(+panel.request.Param.Resolution, 4800);
  EXPECT_EQ(panel.model.Step(3017), StepEffect::kResolution);
  EXPECT_EQ(+panel.request.Param.Resolution, 3800);
  panel.request.Param.Resolution = 10;
  EXPECT_EQ(panel.model.Step(3014), StepEffect::kNone) << "-1 below 10";
  EXPECT_EQ(+panel.request.Param.Resolution, 10);
}

// In tone set 0 the display shows set 1's value, and one step moves ToneA[1..3] together. 3011
// would put 95 at 105, out of range, so nothing moves; 3010 moves 95, 90 and 80 to 96, 91 and 81.
TEST(SettingPanelModel, ColourToneSetZeroMovesTheThreeSetsTogether) {
  Panel panel(0);
  ASSERT_TRUE(panel.model.SelectToneSet(0));
  panel.request.ToneA[1] = 95;
  panel.request.ToneA[2] = 90;
  panel.request.ToneA[3] = 80;
  EXPECT_EQ(panel.model.DisplayValue(), 95);
  EXPECT_EQ(panel.model.Step(3011), StepEffect::kNone) << "105 is out of range";
  EXPECT_EQ(+panel.request.ToneA[2], 90);
  EXPECT_EQ(panel.model.Step(3010), StepEffect::kValue);
  EXPECT_EQ(+panel.request.ToneA[1], 96);
  EXPECT_EQ(+panel.request.ToneA[2], 91);
  EXPECT_EQ(+panel.request.ToneA[3], 81);
  EXPECT_EQ(+panel.request.ToneA[0], 0) << "set 0 itself is not a colour set";
  EXPECT_EQ(panel.model.DisplayValue(), 96);
}

TEST(SettingPanelModel, LineArtThresholdIsShownAs128MinusIt) {
  Panel panel(2);
  panel.model.FollowImageType();
  ASSERT_EQ(panel.model.ValueIndex(), kValueThreshold);
  // The shown value is 128 minus the threshold: 118 shows 10, 255 shows -127.
  const struct { int threshold, shown; } cases[] = {{128, 0}, {0, 128}, {255, -127}, {118, 10}};
  for (const auto& c : cases) {
    panel.request.Param.Threshold = static_cast<uint8_t>(c.threshold);
    EXPECT_EQ(panel.model.DisplayValue(), c.shown) << c.threshold;
  }
  panel.request.Param.Threshold = 128;
  // Raising the shown value by 10 lowers the threshold from 128 to 118.
  EXPECT_EQ(panel.model.Step(3011), StepEffect::kValue);
  EXPECT_EQ(+panel.request.Param.Threshold, 118);
  EXPECT_EQ(panel.model.DisplayValue(), 10);
  panel.request.Param.Threshold = 0;
  EXPECT_EQ(panel.model.Step(3010), StepEffect::kNone) << "the threshold cannot go below 0";
}

// Without true gray one exposure step moves all four entries, 100 + 10 = 110, and a +1000 step
// that would leave 0..255 is refused. With true gray, StepAmount gives 0 for 3013 with 4 and 3018
// with 5, and Step(3013) switches the colour being edited instead of changing a value.
TEST(SettingPanelModel, ExposureWithAndWithoutTrueGray) {
  Panel plain(1, 4800, true);
  plain.model.Restore(1, kValueExposure);
  EXPECT_EQ(plain.model.Step(3011), StepEffect::kExposure);
  for (int set = 0; set < 4; ++set) EXPECT_EQ(+plain.request.Param.Exposure[set], 110) << "all four";
  EXPECT_EQ(plain.model.Step(3013), StepEffect::kNone) << "+1000 leaves 0..255";

  Panel trueGray(0);
  trueGray.model.Restore(1, kValueExposure);
  EXPECT_EQ(SettingPanelModel::StepAmount(3013, kValueExposure, true, 4), 0);
  EXPECT_EQ(SettingPanelModel::StepAmount(3018, kValueExposure, true, 5), 0);
  EXPECT_EQ(SettingPanelModel::StepAmount(3013, kValueExposure, true, 5), 1000);
  EXPECT_EQ(trueGray.model.Step(3013), StepEffect::kExposure) << "to green";
  EXPECT_EQ(trueGray.model.ExposureColour(), 1);
  // Colour 1 edits Exposure[2]; the other entries stay at 100.
  trueGray.model.Step(3010);
  EXPECT_EQ(+trueGray.request.Param.Exposure[2], 101);
  EXPECT_EQ(+trueGray.request.Param.Exposure[1], 100) << "only the chosen colour";
  // Each 3017 turns the colour back: 1 to 0, then 0 wraps to 2.
  trueGray.model.Step(3017);
  trueGray.model.Step(3017);
  EXPECT_EQ(trueGray.model.ExposureColour(), 2) << "back past red to blue";
  EXPECT_EQ(trueGray.model.DisplayValue(), 100);
}

// Line art forces the threshold but remembers the earlier index, tone B here, and restores it on
// leaving; a resolution selection made during line art survives the switch.
TEST(SettingPanelModel, LineArtAndBackRestoresTheValueIndex) {
  Panel panel(1);
  panel.model.SelectValue(kValueToneB);
  panel.request.Param.ScanMode = 2;
  panel.model.FollowImageType();
  EXPECT_EQ(panel.model.ValueIndex(), kValueThreshold);
  panel.request.Param.ScanMode = 1;
  panel.model.FollowImageType();
  EXPECT_EQ(panel.model.ValueIndex(), kValueToneB);
  panel.request.Param.ScanMode = 2;
  panel.model.SelectValue(kValueResolution);
  panel.model.FollowImageType();
  EXPECT_EQ(panel.model.ValueIndex(), kValueResolution) << "line art keeps the resolution";
}

// Clicking the current set returns false and changes nothing. A new set is written into ImgChannel
// and moves the value from resolution to tone A, and steps then change only that set's entry: -40
// - 10 = -50 in ToneC[3].
TEST(SettingPanelModel, ToneSetClicks) {
  Panel panel(1);
  panel.model.SelectValue(kValueResolution);
  EXPECT_FALSE(panel.model.SelectToneSet(1)) << "the current set does nothing";
  EXPECT_TRUE(panel.model.SelectToneSet(3));
  EXPECT_EQ(+panel.request.Param.ImgChannel, 3);
  EXPECT_EQ(panel.model.ValueIndex(), kValueToneA) << "resolution gives way to tone a";
  panel.request.ToneC[3] = -40;
  panel.model.SelectValue(kValueToneC);
  EXPECT_EQ(panel.model.DisplayValue(), -40);
  panel.model.Step(3015);
  EXPECT_EQ(+panel.request.ToneC[3], -50);
  EXPECT_EQ(+panel.request.ToneC[1], 0);
}

// The model shows the set the request carries, not the one restored from the profile. A gray
// request on set 0 without true gray is moved to SetRequest's second argument, 2, and set 0 is
// offered again once the mode is 0.
TEST(SettingPanelModel, ShowsTheRequestsOwnToneSet) {
  ScanRequest request = Request(1);
  request.Param.ImgChannel = 3;
  SettingPanelModel model(4800, false);
  model.Restore(1, kValueToneA);
  model.SetRequest(&request, 1);
  EXPECT_EQ(model.ToneSet(), 3) << "the profile's set is not the one the scan uses";

  request.Param.ImgChannel = 0;
  model.SetNoTrueGray(true);
  model.SetRequest(&request, 2);
  EXPECT_EQ(model.ToneSet(), 2) << "gray without true gray cannot use set 0";
  EXPECT_EQ(+request.Param.ImgChannel, 2);
  EXPECT_FALSE(model.ToneSetZeroEnabled());
  request.Param.ScanMode = 0;
  EXPECT_TRUE(model.ToneSetZeroEnabled());
}

// ApplyDefaults keeps the request's mode, resolution, area sequence and window edges; Right stays
// 0 although the defaults say 8.5. It takes Invert and the tone set from the defaults and sets
// ToneAdjust and DibOrder to 1. It writes its second argument, 18, into all four ToneD entries
// over the defaults' 7.
TEST(SettingPanelModel, DefaultsKeepWindowSequenceModeAndResolution) {
  Panel panel(3);
  panel.request.Param.Left = 1.5f;
  panel.request.Param.Bottom = 7.25f;
  panel.request.Param.AreaSeq = 2;
  panel.request.Param.Resolution = 600;
  panel.request.Invert = 1;
  ScanRequest defaults = Request(0);
  defaults.Param.ImgChannel = 2;
  defaults.Param.Right = 8.5f;
  defaults.ToneD[1] = 7;
  panel.model.ApplyDefaults(defaults, 18);
  EXPECT_EQ(+panel.request.Param.ScanMode, 3);
  EXPECT_EQ(+panel.request.Param.Resolution, 600);
  EXPECT_EQ(+panel.request.Param.AreaSeq, 2);
  EXPECT_EQ(+panel.request.Param.Left, 1.5f);
  EXPECT_EQ(+panel.request.Param.Right, 0.0f);
  EXPECT_EQ(+panel.request.Param.Bottom, 7.25f);
  EXPECT_EQ(+panel.request.Invert, 0);
  EXPECT_EQ(+panel.request.ToneAdjust, 1);
  EXPECT_EQ(+panel.request.DibOrder, 1);
  for (int set = 0; set < 4; ++set) EXPECT_EQ(+panel.request.ToneD[set], 18);
  EXPECT_EQ(panel.model.ToneSet(), 2);
}

// Restore clamps a negative set to 0 and an index of 99 to kValueThreshold; with no request
// DisplayValue is 0 and a step is refused.
TEST(SettingPanelModel, ProfileValuesOutOfRangeAreClamped) {
  SettingPanelModel model(4800, false);
  model.Restore(-4, 99);
  EXPECT_EQ(model.ToneSet(), 0);
  EXPECT_EQ(model.ValueIndex(), kValueThreshold);
  EXPECT_EQ(model.DisplayValue(), 0) << "no request";
  EXPECT_EQ(model.Step(3010), StepEffect::kNone);
}

// A held button fires on every third tick, ticks 3 and 6 of six. Stop reports whether a repeat was
// running, and a stopped repeat does not fire. 3018 does not repeat, and Start resets the tick
// count.
TEST(StepRepeat, EveryThirdTickForTheSmallSteps) {
  StepRepeat repeat;
  repeat.Start(3012);
  std::vector<bool> ticks;
  for (int i = 0; i < 6; ++i) ticks.push_back(repeat.Tick());
  EXPECT_EQ(ticks, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_TRUE(repeat.Stop());
  EXPECT_FALSE(repeat.Stop());
  EXPECT_FALSE(repeat.Tick()) << "stopped";
  repeat.Start(3018);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(repeat.Tick()) << "+10000 does not repeat";
  repeat.Stop();
  repeat.Start(3017);
  repeat.Tick();
  repeat.Tick();
  repeat.Stop();
  repeat.Start(3017);
  EXPECT_FALSE(repeat.Tick()) << "the count starts again";
}

// With a 100-pixel-wide area, four digits give buttons (100 - 3) / 4 = 24 wide on a 25-pixel
// pitch, 10 high, with the top row at the area's top and the bottom row ending at its bottom. The
// ids run from 3013 at the left to 3010. Five digits add 3018 and 3019 and narrow the buttons to
// 19.
TEST(SettingPanelLayout, StepButtonsForFourAndFiveDigits) {
  const UiRect area{10, 100, 110, 140};
  const auto four = SettingPanelLayout::StandardStepButtons(area, 4);
  ASSERT_EQ(four.size(), 8u);
  EXPECT_EQ(four[0].id, 3013);
  EXPECT_EQ(four[0].rect, (UiRect{10, 100, 34, 110})) << "(100 - 3) / 4 = 24 wide";
  EXPECT_EQ(four[3].id, 3010);
  EXPECT_EQ(four[3].rect.left, 10 + 3 * 25);
  EXPECT_EQ(four[4].id, 3017);
  EXPECT_EQ(four[4].rect, (UiRect{10, 130, 34, 140}));
  const auto five = SettingPanelLayout::StandardStepButtons(area, 5);
  ASSERT_EQ(five.size(), 10u);
  EXPECT_EQ(five[0].id, 3018);
  EXPECT_EQ(five[5].id, 3019);
  EXPECT_EQ(five[1].rect.left - five[0].rect.left, 20) << "(100 - 4) / 5 = 19 wide, 1 apart";

  // Column 3 - (id - 3010) % 4 puts 3013 in column 0 and 3010 in column 3, each 16 by 10 on an
  // 18-pixel pitch; 3012 is column 1, {74, 131, 90, 141}.
  const auto skin = [](int id) {
    const int column = 3 - (id - 3010) % 4, top = id < 3014 ? 131 : 172;
    return UiRect{56 + 18 * column, top, 72 + 18 * column, top + 10};
  };
  EXPECT_EQ(SettingPanelLayout::SkinnedStepButtons(skin, 4)[2].rect, skin(3012));
  // Five digits spread the skinned columns' span, 56 to 126 (70 pixels), over five buttons 12 wide
  // on a 14-pixel pitch, keeping the rows at 131 and 172.
  const auto spread = SettingPanelLayout::SkinnedStepButtons(skin, 5);
  ASSERT_EQ(spread.size(), 10u);
  EXPECT_EQ(spread[0].rect, (UiRect{56, 131, 56 + 12, 141})) << "(70 - 10 + 2) / 5 = 12 wide";
  EXPECT_EQ(spread[4].rect.left, 56 + 4 * 14);
  EXPECT_EQ(spread[9].rect.top, 172);
}

TEST(SettingPanelLayout, DigitPlaceAndDialogMoves) {
  // DigitPlace keeps the horizontal extent and narrows 10..50 to 17..41.
  EXPECT_EQ(SettingPanelLayout::DigitPlace(UiRect{5, 10, 90, 50}), (UiRect{5, 17, 90, 41}));
  // Target (800 - 300 - 180) / 2 = 160, 95 pixels left of 255: ten moves.
  const auto moves = SettingPanelLayout::DialogMoves(800, 255, 300, 180);
  // Positions 10 apart from 255 down to 165, stopping before the next would pass 160.
  ASSERT_EQ(moves.size(), 10u);
  EXPECT_EQ(moves.front(), 255);
  EXPECT_EQ(moves.back(), 165);
  EXPECT_TRUE(SettingPanelLayout::DialogMoves(800, 100, 300, 180).empty()) << "left of the target already";
}

}  // namespace
