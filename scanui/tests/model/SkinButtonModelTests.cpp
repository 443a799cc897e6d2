#include "SkinButtonModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs an event script on a button: H hover tick, L leave tick, D press,
// U release, M mouse move. Returns the states after each event and counts
// the clicks sent.
struct ScriptResult {
  std::string states;
  int commands = 0;
  int tips = 0;
};

ScriptResult RunScript(SkinButtonModel& button, const std::string& script) {
  ScriptResult result;
  for (char event : script) {
    ButtonActions actions;
    switch (event) {
      case 'M': actions = button.MouseMove(); break;
      case 'H': actions = button.Tick(true); break;
      case 'L': actions = button.Tick(false); break;
      case 'D': actions = button.LeftDown(); break;
      case 'U': actions = button.LeftUp(); break;
    }
    result.commands += actions.command;
    result.tips += actions.showTip;
    result.states += static_cast<char>('0' + button.State());
  }
  return result;
}

TEST(SkinButtonModel, EventScriptsByKind) {
  struct Case {
    int kind;
    const char* script;
    const char* states;
    int commands;
  } cases[] = {
      {0, "MHDUHL", "201102", 1},  // hover, click, hover again, leave
      {0, "MHDL", "2012", 0},      // dragged out: back to the state it had, no click
      {2, "MHDUHL", "201141", 1},  // toggle on
      {2, "MHDUHDUHL", "201142202", 2},  // toggle on and off again
      {2, "MHDUHDL", "2011421", 1},      // pressing an on toggle shows it off; dragging out restores on
      {4, "MHDUHL", "201111", 1},  // held down after the click until its owner lets it up
      {4, "MHDL", "2012", 0},
      {1, "MHDUHL", "221111", 1},  // no highlight: hovering changes nothing
  };
  for (const Case& c : cases) {
    SkinButtonModel button(c.kind);
    const ScriptResult result = RunScript(button, c.script);
    EXPECT_EQ(result.states, c.states) << "kind " << c.kind << " " << c.script;
    EXPECT_EQ(result.commands, c.commands) << "kind " << c.kind << " " << c.script;
  }
}

TEST(SkinButtonModel, DisabledButtonIgnoresEverythingAndRestoresItsState) {
  for (int kind : {0, 2, 4}) {
    SkinButtonModel button(kind);
    button.SetDown(true);
    button.Enable(false);
    const ScriptResult result = RunScript(button, "MHDUHL");
    EXPECT_EQ(result.states, "333333") << kind;
    EXPECT_EQ(result.commands, 0) << kind;
    EXPECT_FALSE(button.HoverTimerRunning()) << kind;
    button.Enable(true);
    EXPECT_EQ(button.State(), kStateDown) << "kind " << kind << ": the press did not overwrite the saved state";
  }
}

TEST(SkinButtonModel, EnableAndHighlightCalls) {
  SkinButtonModel button(0);
  EXPECT_FALSE(button.SetDown(false));
  EXPECT_TRUE(button.SetHighlight(true));
  EXPECT_TRUE(button.Enable(false));
  EXPECT_FALSE(button.Enable(false));
  EXPECT_TRUE(button.Enable(true));
  EXPECT_EQ(button.State(), kStateHighlighted) << "disabling twice keeps the first saved state";
  EXPECT_FALSE(button.Enable(true));
}

TEST(SkinButtonModel, TooltipAfterFourteenTicksOnlyWithText) {
  SkinButtonModel silent(0);
  EXPECT_EQ(RunScript(silent, "M" + std::string(30, 'H')).tips, 0);

  SkinButtonModel button(0);
  button.SetHasTipText(true);
  EXPECT_EQ(RunScript(button, "M" + std::string(13, 'H')).tips, 0);
  EXPECT_EQ(RunScript(button, "H").tips, 1);
  EXPECT_EQ(RunScript(button, std::string(28, 'H')).tips, 0) << "an open tooltip is not opened again";
}

TEST(SkinButtonModel, ClickSuppressesTheTooltipUntilThePointerLeft) {
  SkinButtonModel button(0);
  button.SetHasTipText(true);
  EXPECT_EQ(RunScript(button, "MHDU" + std::string(30, 'H')).tips, 0);
  EXPECT_EQ(RunScript(button, "LM" + std::string(14, 'H')).tips, 1);
}

TEST(SkinButtonModel, PressReportsRepeatAndLeaveStopsIt) {
  SkinButtonModel button(4);
  button.MouseMove();
  EXPECT_TRUE(button.LeftDown().startRepeat);
  const ButtonActions leave = button.Tick(false);
  EXPECT_TRUE(leave.stopRepeat);
  EXPECT_TRUE(leave.killTimer);
  EXPECT_FALSE(button.Pressed());
  EXPECT_FALSE(button.LeftUp().command) << "a release after leaving completes nothing";
}

TEST(FitRect, BothBranchesAndBadSizes) {
  // The tall branch: height H - 4 = 44, width 20 * 44 / 40 - 4 = 18, centred.
  EXPECT_EQ(FitRect(64, 48, 20, 40), (UiRect{23, 2, 41, 46}));
  // The wide branch: width 60, height 20 * 60 / 40 - 4 = 26, centred.
  EXPECT_EQ(FitRect(64, 48, 40, 20), (UiRect{2, 11, 62, 37}));
  // Fitting a 30 by 20 picture to the width of a 40 by 10 button gives height
  // 20 * 36 / 30 - 4 = 20, taller than the button: it is fitted to the height.
  const UiRect flat = FitRect(40, 10, 30, 20);
  EXPECT_LE(flat.bottom, 10);
  EXPECT_GE(flat.top, 0);
  EXPECT_EQ(flat.Height(), 6);
  EXPECT_EQ(flat.Width(), 30 * 6 / 20 - 4);
  EXPECT_EQ(FitRect(64, 48, 0, 20), (UiRect{0, 0, 64, 48}));
  EXPECT_EQ(FitRect(64, 48, 20, 0), (UiRect{0, 0, 64, 48}));
  EXPECT_EQ(FitRect(3, 3, 10, 10), (UiRect{0, 0, 3, 3}));
}

}  // namespace
