/*
 * Tests the pure helpers behind the dialogs, taking each rule only from the expected values. It
 * covers key-button placement between frame lines, radio widening and skinned switch placement. It
 * also covers language detection, MAPI presence and binding, the status lamp, and the choice of
 * key-button faces.
 */
#include <gtest/gtest.h>

#include "DialogLayout.h"
#include "KeyButtonFace.h"
#include "LanguageDetect.h"
#include "MapiBinding.h"
#include "StatusLamp.h"

TEST(PlainLayout, KeysSitInARowBetweenTheFrameLines) {
  const Box left{10, 5, 12, 100}, right{400, 5, 402, 100}, bottom{10, 130, 402, 132};
  const auto boxes = PlaceKeyButtons(left, right, bottom, 55, 105);
  // Free width runs from the left line's right edge (12) to the right line's left edge (400),
  // minus six 55-pixel buttons. That space is shared by seven gaps: one before each button and one
  // after the last.
  const int gap = (400 - 6 * 55 - 12) / 7;  // 8
  for (int i = 0; i < 6; ++i) {
    // Button i starts after i + 1 gaps and i buttons; its bottom here is top + 105, above the
    // bottom line at 130.
    EXPECT_EQ(boxes[i], (Box{12 + (i + 1) * gap + i * 55, 12, 12 + (i + 1) * gap + (i + 1) * 55, 117})) << i;
  }
}

TEST(PlainLayout, GapAndTopNeverGoNegativeAndTheBottomLineCuts) {
  const Box left{10, 0, 12, 0}, right{200, 0, 202, 0}, bottom{0, 90, 0, 92};
  // Only 188 pixels lie between the lines for 330 pixels of buttons. The gap is held at 0, the top
  // stays at 0, and the bottom line's top (90) cuts the buttons short of top + 105.
  const auto boxes = PlaceKeyButtons(left, right, bottom, 55, 105);
  EXPECT_EQ(boxes[0].left, 12);
  EXPECT_EQ(boxes[1].left, 12 + 55) << "touching, no negative gap";
  EXPECT_EQ(boxes[0].top, 0);
  EXPECT_EQ(boxes[0].bottom, 90);
}

TEST(PlainLayout, RadiosWidenToTheWiderText) {
  EXPECT_EQ(RadioWidening(13, 80, 95, 100), 15);
  EXPECT_EQ(RadioWidening(13, 20, 30, 100), 0);
}

TEST(SkinnedLayout, SwitchAndSettingsShareTheGroupBelowTheHelpButton) {
  const Box group{300, 10, 400, 150}, help{310, 30, 390, 50};
  const SkinnedSwitches standard = PlaceSkinnedSwitches(group, help, false);
  // d is the group's bottom less 2 (148) minus the help button's top (30), so d = 118 and half =
  // 57. The two boxes are inset 4 pixels from the group's sides and leave 2 pixels between them.
  const int d = 148 - 30, half = (d - 4) / 2;
  EXPECT_EQ(standard.pollingSwitch, (Box{304, 30, 396, 30 + half}));
  EXPECT_EQ(standard.settings, (Box{304, 32 + half, 396, 32 + 2 * half}));
  EXPECT_TRUE(standard.settingsVisible);
  // In the five-key layout the polling switch takes the whole height d and the settings box is
  // hidden.
  const SkinnedSwitches fiveKeys = PlaceSkinnedSwitches(group, help, true);
  EXPECT_EQ(fiveKeys.pollingSwitch.bottom, 30 + d);
  EXPECT_FALSE(fiveKeys.settingsVisible);
}

TEST(Language, SystemCodeAndTheTestSwitch) {
  const struct {
    const char *system, *test;
    int want;
  } cases[] = {
      {"ENU", "", 0},          {"cht", "", 1},       {"CHS", "", 2},         {"jpn", "", 3},
      {"langtest", "", 4},     {"xyz", "", 5},       {"", "", 5},            {"xyz", "JAPANESE", 3},
      {"jpn", "english", 0},   {"enu", "tchinese", 1}, {"enu", "Schinese", 2}, {"jpn", "klingon", 3},
  };
  // System codes match regardless of case, "langtest" gives 4, and an unknown or empty code gives
  // 5. A test switch naming a known language, in any case, overrides the system code; an unknown
  // switch such as "klingon" leaves the system result.
  for (const auto& c : cases) EXPECT_EQ(DetectLanguage(c.system, c.test), c.want) << c.system << "/" << c.test;
  EXPECT_STREQ(LanguageName(2), "SimpChinese");
  EXPECT_STREQ(LanguageName(5), "unknown");
}

// Unknown version info never counts as installed. Up to 3.51 the ini switch decides alone; from
// 3.52 the registry text must be exactly "1" ("10" fails), and a missing registry value fails.
TEST(Mapi, InstalledByVersionSwitchAndRegistry) {
  const struct {
    bool known;
    int major, minor, ini;
    std::optional<std::string> registry;
    bool want;
  } cases[] = {
      {false, 4, 0, 1, "1", false},     {true, 3, 51, 1, std::nullopt, true}, {true, 3, 51, 0, "1", false},
      {true, 3, 10, 1, std::nullopt, true}, {true, 4, 0, 1, std::nullopt, false}, {true, 4, 0, 0, "1", true},
      {true, 4, 0, 0, "0", false},      {true, 5, 1, 0, "10", false},          {true, 3, 52, 0, "1", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMapiInstalled({c.known, c.major, c.minor, c.ini, c.registry}), c.want)
        << c.major << "." << c.minor << " ini " << c.ini;
  }
}

TEST(Mapi, AllThreeEntryPointsOrNone) {
  static int a, b, c;
  MapiEntries entries;
  auto all = [](const char* name) -> void* {
    const std::string n = name;
    return n == "MAPILogon" ? &a : n == "MAPISendDocuments" ? &b : n == "MAPILogoff" ? &c : nullptr;
  };
  // All three names resolve, so each entry holds the address the lookup returned.
  EXPECT_TRUE(BindMapi(all, entries));
  EXPECT_EQ(entries.sendDocuments, &b);
  for (const char* missing : {"MAPILogon", "MAPISendDocuments", "MAPILogoff"}) {
    // Each pass hides one of the three names from the lookup.
    auto lacking = [&](const char* name) { return std::string(name) == missing ? nullptr : all(name); };
    EXPECT_FALSE(BindMapi(lacking, entries)) << missing;
    // One missing name leaves all three entries null, even those bound by the successful call
    // before.
    EXPECT_EQ(entries.logon, nullptr);
    EXPECT_EQ(entries.sendDocuments, nullptr);
    EXPECT_EQ(entries.logoff, nullptr);
  }
}

TEST(StatusLamp, ColoursByState) {
  StatusLamp lamp;
  const Rgb green{0, 255, 0}, cyan{0, 128, 128}, yellow{255, 255, 0}, red{255, 0, 0};
  // Repeated SetState(3) blinks between green and cyan, starting with green, and uses picture 172.
  // State 2 is yellow with picture 173, and every other state tested is red.
  lamp.SetState(3);
  EXPECT_EQ(lamp.Colour(), green);
  lamp.SetState(3);
  EXPECT_EQ(lamp.Colour(), cyan);
  lamp.SetState(3);
  EXPECT_EQ(lamp.Colour(), green);
  EXPECT_EQ(lamp.PictureId(), 172);
  lamp.SetState(2);
  EXPECT_EQ(lamp.Colour(), yellow);
  EXPECT_EQ(lamp.PictureId(), 173);
  for (int state : {-1, 0, 1, 4, 5, 6, 7, 8}) {
    lamp.SetState(state);
    EXPECT_EQ(lamp.Colour(), red) << state;
  }
  // The lamp is the box inset by 4 pixels left and right and by 2 pixels top and bottom.
  EXPECT_EQ(LampBox(Box{100, 0, 140, 20}), (Box{104, 2, 136, 18}));
}

TEST(KeyButtonFace, OnlyASelectedButtonIsPressed) {
  const KeyButtonLook picture{false, false, true, true, true, 1};
  const KeyButtonFace normal = ChooseKeyButtonFace(picture, 55, 105, false);
  EXPECT_EQ(normal.picture, KeyButtonFace::kPicture1);
  EXPECT_EQ(normal.content, (Box{0, 0, 55, 105}));
  // A pressed button uses the second picture, and its content shifts by one pixel right and down.
  const KeyButtonFace pressed = ChooseKeyButtonFace(picture, 55, 105, true);
  EXPECT_EQ(pressed.picture, KeyButtonFace::kPicture2);
  EXPECT_EQ(pressed.content, (Box{1, 1, 56, 106}));
  KeyButtonLook noSecond = picture;
  noSecond.hasPicture2 = false;
  // Without a second picture a pressed button keeps the first picture but still shifts.
  const KeyButtonFace moved = ChooseKeyButtonFace(noSecond, 55, 105, true);
  EXPECT_EQ(moved.picture, KeyButtonFace::kPicture1);
  EXPECT_EQ(moved.content.left, 1);
}

TEST(KeyButtonFace, IconModeCentresTheIconOnTheBackground) {
  KeyButtonLook icon{true, false, false, true, true, 1};
  // The icon is 32 by 32, centred across the 56-wide button at (56 - 32) / 2 = 12. When not
  // framed, its top reuses that left offset of 12.
  const KeyButtonFace normal = ChooseKeyButtonFace(icon, 56, 100, false);
  EXPECT_EQ(normal.picture, KeyButtonFace::kPicture3);
  EXPECT_EQ(normal.content, (Box{12, 12, 44, 44})) << "unframed: top offset as the left one";
  EXPECT_EQ(ChooseKeyButtonFace(icon, 56, 100, true).picture, KeyButtonFace::kPicture4);
  icon.framed = true;
  // Framed, the icon is centred vertically too: (100 - 32) / 2 = 34.
  EXPECT_EQ(ChooseKeyButtonFace(icon, 56, 100, false).content, (Box{12, 34, 44, 66}));
  icon.hasPicture3 = icon.hasPicture4 = false;
  // With neither icon picture available, no face picture is drawn.
  EXPECT_EQ(ChooseKeyButtonFace(icon, 56, 100, true).picture, KeyButtonFace::kNone);
}
