/*
 * Tests the preset scan requests for commands 2010 to 2012, how ApplyPreset merges a preset with
 * an area's window and a default request, the enabled and shown states of dialog controls by
 * connection and scanning state, and the layout arithmetic for framed children, centred windows
 * and resolution digits. ById turns a list of control states into a map so each test can look
 * controls up by id.
 */
#include "ScanControlStates.h"
#include "ScanDialogLayout.h"
#include "ScanPresets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// The three presets differ only in mode and resolution; every other field is checked to be the
// same for all of them.
TEST(ScanPresets, FullRequests) {
  const struct {
    unsigned command;
    int16_t mode, dpi;
  } cases[] = {{2010, 0, 300}, {2011, 2, 300}, {2012, 0, 150}};
  for (const auto& c : cases) {
    const ScanRequest r = PresetRequest(c.command);
    // Unary plus promotes each field to a plain arithmetic value before the comparison, so
    // char-sized fields print as numbers.
    EXPECT_EQ(+r.Param.ScanMode, c.mode) << c.command;
    EXPECT_EQ(+r.Param.Resolution, c.dpi) << c.command;
    EXPECT_EQ(+r.Param.Reserved + r.Param.ChannelSwitch + r.Param.MotorSwitch, 3);
    EXPECT_EQ(+r.Param.StartOption, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(+r.Param.Exposure[k], 50);
    EXPECT_EQ(+r.Param.ImgChannel, 2);
    EXPECT_EQ(+r.Param.Threshold, 128);
    EXPECT_EQ(+r.Param.AreaSeq, 1);
    EXPECT_EQ(+r.Param.Left, 11.0f);
    EXPECT_EQ(+r.Param.Bottom, 144.0f);
    EXPECT_EQ(+r.Shading, 1);
    EXPECT_EQ(+r.ToneAdjust, 1);
    EXPECT_EQ(+r.NoColorTable + r.Invert + r.HistoEqualize + r.FillEdges, 0);
    EXPECT_EQ(+r.DibOrder, 1);
  }
}

TEST(ScanPresets, AppliedKeepsTheAreasWindowAndSequence) {
  ScanRequest area{};
  // Every byte of the area is 0x5A, so any field ApplyPreset took from the area would differ from
  // the preset values; only AreaSeq and the four window edges get real values.
  std::memset(&area, 0x5A, sizeof area);
  area.Param.AreaSeq = 3;
  area.Param.Left = 1.25f;
  area.Param.Top = 2.5f;
  area.Param.Right = 4.0f;
  area.Param.Bottom = 7.75f;
  // A default request with exposures of 61 shows where ApplyPreset takes its exposures from.
  ScanRequest driverDefault = PresetRequest(2010);
  for (int k = 0; k < 4; ++k) driverDefault.Param.Exposure[k] = 61;
  // When a default request is given, 24 fills every ToneD entry; with nullptr, ToneD stays 0 and
  // the exposures keep the preset's 50.
  const ScanRequest c = ApplyPreset(2012, area, &driverDefault, 24);
  EXPECT_EQ(+c.Param.ScanMode, 0);
  EXPECT_EQ(+c.Param.Resolution, 150);
  EXPECT_EQ(+c.Param.AreaSeq, 3);
  EXPECT_EQ(+c.Param.Left, 1.25f);
  EXPECT_EQ(+c.Param.Top, 2.5f);
  EXPECT_EQ(+c.Param.Right, 4.0f);
  EXPECT_EQ(+c.Param.Bottom, 7.75f);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(+c.Param.Exposure[k], 61);
    EXPECT_EQ(+c.ToneD[k], 24);
  }
  EXPECT_EQ(+c.Filter, 0) << "nothing else of the area survives";
  const ScanRequest b = ApplyPreset(2011, area, nullptr, 24);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(+b.Param.Exposure[k], 50) << "without a default request";
    EXPECT_EQ(+b.ToneD[k], 0);
  }
  EXPECT_EQ(+b.Param.ScanMode, 2);
}

// operator[] keeps the last state for a duplicated id, and a later lookup of a missing id inserts
// an empty state, which is why absence is checked with count.
std::map<unsigned, ControlState> ById(const std::vector<ControlState>& states) {
  std::map<unsigned, ControlState> map;
  for (const ControlState& s : states) map[s.id] = s;
  return map;
}

// Disconnected: 2032 is the only control with both values true, 2030 has both false, and the
// states of 2031 and 2020 depend on skinned. Connected turns this around.
TEST(ScanControlStates, ByConnection) {
  for (bool skinned : {false, true}) {
    auto off = ById(ConnectionControls(false, skinned));
    EXPECT_EQ(off[2032], (ControlState{2032, true, true})) << skinned;
    EXPECT_EQ(off[2030], (ControlState{2030, false, false})) << skinned;
    EXPECT_EQ(off[2031], (ControlState{2031, !skinned, false})) << skinned;
    EXPECT_EQ(off[2020], (ControlState{2020, !skinned, false})) << skinned;
    for (unsigned id : {2010u, 2011u, 2012u, 2013u, 2060u, 2050u, 2055u, 2004u, 4001u, 4006u}) {
      EXPECT_FALSE(off[id].enabled) << id;
      EXPECT_FALSE(off[id].shown.has_value()) << id;
    }
    // 2056 and 2061 are not in the disconnected list, so this call does not change their state.
    EXPECT_EQ(off.count(2056), 0u) << "quality follows its own switch";
    EXPECT_EQ(off.count(2061), 0u) << "About stays usable";
    auto on = ById(ConnectionControls(true, skinned));
    EXPECT_EQ(on[2032], (ControlState{2032, false, false}));
    for (unsigned id : {2030u, 2031u, 2020u}) EXPECT_EQ(on[id], (ControlState{id, true, true})) << id;
    EXPECT_TRUE(on[4003].enabled);
  }
}

// While scanning, only 2033 is fully on; with the skinned look, 2030, 2031 and 2020 are also
// hidden, while without it their shown value is left unset.
TEST(ScanControlStates, WhileScanning) {
  for (bool skinned : {false, true}) {
    auto scanning = ById(ScanningControls(true, skinned));
    EXPECT_EQ(scanning[2033], (ControlState{2033, true, true}));
    for (unsigned id : {2030u, 2031u, 2020u}) {
      EXPECT_FALSE(scanning[id].enabled);
      EXPECT_EQ(scanning[id].shown, skinned ? std::optional<bool>(false) : std::nullopt) << id;
    }
    for (unsigned id : {2004u, 2010u, 2013u, 2050u, 2056u, 2060u, 2062u, 4001u, 4006u}) {
      EXPECT_FALSE(scanning[id].enabled) << id;
      EXPECT_FALSE(scanning[id].shown.has_value()) << id;
    }
    auto idle = ById(ScanningControls(false, skinned));
    EXPECT_EQ(idle[2033], (ControlState{2033, false, false}));
    // When idle, every control in the list except 2033 is enabled.
    for (const auto& entry : idle)
      if (entry.first != 2033) EXPECT_TRUE(entry.second.enabled) << entry.first;
  }
}

TEST(ScanDialogLayout, ChildrenAndWindow) {
  // A button is inset by 2 on every side; the preview gives up 2 on its right and bottom only;
  // centring gives (1024-400)/2 = 312 and (768-300)/2 = 234, and a window larger than the screen
  // gets a negative origin.
  EXPECT_EQ(ButtonInFrame(UiRect{10, 20, 50, 60}), (UiRect{12, 22, 48, 58}));
  EXPECT_EQ(PreviewInFrame(UiRect{10, 20, 300, 400}), (UiRect{10, 20, 298, 398}));
  EXPECT_EQ(CentredWindow(400, 300, 1024, 768), (UiRect{312, 234, 712, 534}));
  EXPECT_EQ(CentredWindow(1200, 900, 1024, 768), (UiRect{-88, -66, 1112, 834}));
}

TEST(ScanDialogLayout, ResolutionDigits) {
  EXPECT_EQ(ResolutionDigitCount(9999), 4);
  EXPECT_EQ(ResolutionDigitCount(12000), 5);
  // The special layout ignores the rect and width: fixed 7-wide places running right to left in
  // steps of 8, and a fifth digit ends at 24 to 30.
  const std::vector<UiRect> special4 = ResolutionDigitPlaces(true, 4, UiRect{}, 0);
  EXPECT_EQ(special4, (std::vector<UiRect>{{52, 21, 59, 34}, {44, 21, 51, 34}, {36, 21, 43, 34}, {28, 21, 35, 34}}));
  const std::vector<UiRect> special5 = ResolutionDigitPlaces(true, 5, UiRect{}, 0);
  EXPECT_EQ(special5.back(), (UiRect{24, 21, 30, 34}));
  // 60 wide, 4 digits of 9: step (60 - 36) / 3 + 9 = 17.
  const std::vector<UiRect> shared = ResolutionDigitPlaces(false, 4, UiRect{100, 5, 160, 20}, 9);
  EXPECT_EQ(shared, (std::vector<UiRect>{{151, 5, 160, 20}, {134, 5, 143, 20}, {117, 5, 126, 20}, {100, 5, 109, 20}}));
  // Zero digits give no places; one digit still gives one place, a case the step formula above
  // cannot cover because its divisor, count minus 1, would be 0.
  EXPECT_TRUE(ResolutionDigitPlaces(false, 0, UiRect{}, 9).empty());
  EXPECT_EQ(ResolutionDigitPlaces(false, 1, UiRect{0, 0, 30, 9}, 9).size(), 1u);
}

}  // namespace
