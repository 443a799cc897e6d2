/*
 * Tests PollEventController, which turns key presses and polling status messages into calls on
 * three ports: PollPort for the device poll, CenterView for the window and tray, and KeyActions
 * for running an action. Recorder implements all three and logs each call in one list, so a test
 * sees their order across ports. Its duringPump and duringAction hooks let a test call back into
 * the controller from inside a key press. The fixture gives the controller six key configs whose
 * CurAct is their own index, through a pointer that later edits reach.
 */
#include "PollEventController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records every call in one list, so that tests see the order.
struct Recorder : PollPort, CenterView, KeyActions {
  std::vector<std::string> calls;
  bool statusBar = true;
  bool noMoreSpp = false;
  // What EnablePoll(true) returns; the controller shows it as the poll state (3 gives "State 3
  // 14"), and EnablePoll(false) returns 2.
  int pollAnswer = 3;
  std::function<void()> duringPump;
  std::function<void()> duringAction;

  void Log(const std::string& s) { calls.push_back(s); }
  int EnablePoll(bool on) override { Log("EnablePoll " + std::to_string(on)); return on ? pollAnswer : 2; }
  void PollEnd() override { Log("PollEnd"); }
  void Beep(int f, int ms) override { Log("Beep " + std::to_string(f) + " " + std::to_string(ms)); }
  bool HasStatusBar() const override { return statusBar; }
  void ShowPollState(int state, int text) override { Log("State " + std::to_string(state) + " " + std::to_string(text)); }
  void StartBlink() override { Log("StartBlink"); }
  void StopBlink() override { Log("StopBlink"); }
  void SetTrayIcon(int icon) override { Log("Tray " + std::to_string(icon)); }
  void RemoveTrayIcon() override { Log("RemoveTray"); }
  void ShowWaiting(bool show) override { Log(std::string("Waiting ") + (show ? "show" : "close")); }
  void RunEppAdvice() override { Log("EppAdvice"); }
  bool NoMoreSppMsg() const override { return noMoreSpp; }
  void ShowPollingSwitch(bool on) override { Log("Switch " + std::to_string(on)); }
  void EnableControls(bool pollingSwitch, bool settings) override {
    Log("Controls " + std::to_string(pollingSwitch) + " " + std::to_string(settings));
  }
  // The hook is cleared before it runs, so a hook that leads to another pump fires only once;
  // returning true lets the press go on.
  bool PumpFor(int ms) override {
    Log("Pump " + std::to_string(ms));
    if (duringPump) {
      auto f = duringPump;
      duringPump = nullptr;
      f();
    }
    return true;
  }
  void Trace(const std::string&) override {}
  void SaveSettings() override { Log("SaveSettings"); }
  void EndProgram() override { Log("EndProgram"); }
  // duringAction runs on every Execute, unlike the one-shot duringPump.
  void Execute(int a) override {
    Log("Execute " + std::to_string(a));
    if (duringAction) duringAction();
  }
  void OpenApplication(const std::string& p) override { Log("Open " + p); }
  void OpenSettings() override { Log("Settings"); }

  // Returns and clears the log, so each check sees only the calls since the last Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  int Count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
};

struct Fixture {
  Recorder r;
  std::array<KeyActionConfig, 6> configs;
  PollEventController c;
  explicit Fixture(bool pollingOn = true, int oemId = 0, bool invokeApp = true)
      : configs(Defaults()), c(r, r, r, KeySetup{&configs, invokeApp, oemId}, pollingOn) {}
  static std::array<KeyActionConfig, 6> Defaults() {
    std::array<KeyActionConfig, 6> k;
    for (int i = 0; i < 6; ++i) k[i].CurAct = i;
    return k;
  }
};

}  // namespace

// With polling on, a press turns the controls off, disables polling, pumps 500 ms, beeps 250 for
// 600, runs the action, then re-enables polling and the controls. With polling off, the poll calls
// and the pump are skipped.
TEST(KeyPress, OrderAroundTheAction) {
  Fixture f;
  f.c.OnKeyButton(2);
  EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"Controls 0 0", "EnablePoll 0", "Pump 500", "Beep 250 600",
                                                  "Execute 2", "EnablePoll 1", "Controls 1 1"}));
  Fixture off(false);
  off.c.OnKeyButton(4);
  EXPECT_EQ(off.r.Take(), (std::vector<std::string>{"Controls 0 0", "Beep 250 600", "Execute 4", "Controls 1 1"}));
}

// A close while a key action runs is kept: the action is told (Closing) and
// the program ends as soon as it returns, without polling started again.
TEST(KeyPress, ACloseDuringTheActionEndsTheProgramWhenTheActionReturns) {
  Fixture f;
  EXPECT_TRUE(f.c.RequestClose()) << "no action: at once";
  bool closedAtOnce = true;
  // Inside the action RequestClose returns false and sets Closing. When Execute returns,
  // EndProgram replaces the re-enabling of polling and controls, and PollingOn stays true.
  f.r.duringAction = [&] {
    closedAtOnce = f.c.RequestClose();
    EXPECT_TRUE(f.c.Closing());
  };
  f.c.OnKeyButton(4);
  EXPECT_FALSE(closedAtOnce);
  EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"Controls 0 0", "EnablePoll 0", "Pump 500", "Beep 250 600",
                                                  "Execute 4", "EndProgram"}));
  EXPECT_TRUE(f.c.PollingOn()) << "saved as the user left it";
  EXPECT_FALSE(f.c.Busy());

  Fixture early;
  // A close during the 500 ms pump stops the press before the beep and the action.
  early.r.duringPump = [&] { EXPECT_FALSE(early.c.RequestClose()); };
  early.c.OnKeyButton(1);
  EXPECT_EQ(early.r.Take(), (std::vector<std::string>{"Controls 0 0", "EnablePoll 0", "Pump 500", "EndProgram"}))
      << "closed before the action began: it never starts";
}

// With key 0's one path, CurAct 6 opens it and 7 finds no second path and does nothing. CurAct 5
// opens settings under oemId 3 and runs action 5 under 0. With invokeApp false CurAct 1 does
// nothing, and under oemId 3 with invoke true it runs.
TEST(KeyPress, ActionByCurrentAssignment) {
  const struct {
    int curAct, oemId;
    bool invoke;
    const char* want;  // the action call, empty for none
  } cases[] = {
      {6, 0, true, "Open C:\\app.exe"}, {7, 0, true, ""},  {5, 3, true, "Settings"}, {5, 0, true, "Execute 5"},
      {1, 0, false, ""},                {1, 3, true, "Execute 1"},
  };
  for (const auto& c : cases) {
    Fixture f(false, c.oemId, c.invoke);
    f.configs[0].paths = {"C:\\app.exe"};
    f.configs[0].CurAct = c.curAct;
    f.c.OnKeyButton(0);
    const auto calls = f.r.Take();
    // Polling is off, so the calls are controls, beep, the action if any, and controls.
    ASSERT_EQ(calls.size(), std::string(c.want).empty() ? 3u : 4u) << c.curAct;
    EXPECT_EQ(calls[1], "Beep 250 600");
    if (*c.want) {
      EXPECT_EQ(calls[2], c.want);
    }
  }
}

// A press and a polling switch made during the pump are both refused, and CanUseControls is false
// until the action ends.
TEST(KeyPress, FurtherPressesDuringAnActionAreIgnored) {
  Fixture f;
  f.r.duringPump = [&] {
    f.c.OnKeyButton(3);
    f.c.SetPolling(false);
    EXPECT_FALSE(f.c.CanUseControls());
  };
  f.c.OnKeyButton(1);
  EXPECT_EQ(f.r.Count("Execute 1"), 1);
  EXPECT_EQ(f.r.Count("Execute 3"), 0);
  EXPECT_EQ(f.r.Count("Beep 250 600"), 1);
  EXPECT_TRUE(f.c.PollingOn()) << "the switch was refused";
  EXPECT_TRUE(f.c.CanUseControls());
}

// A down acts only when armed by an earlier up, and it starts armed. Down 2 acts, and down 2 again
// is ignored. The up arms, down 6 (outside the six keys) spends the arming without acting, and
// down 4 is ignored. After the second up, down 4 acts.
TEST(PollEvents, DownActsOnlyAfterAnUp) {
  Fixture f(false);
  const struct {
    char message;  // d down, u up
    int key;
    bool acts;
  } steps[] = {{'d', 2, true}, {'d', 2, false}, {'u', 2, false}, {'d', 6, false},
               {'d', 4, false}, {'u', 6, false}, {'d', 4, true}};
  for (const auto& s : steps) {
    f.r.Take();
    s.message == 'd' ? f.c.OnKeyDown(s.key) : f.c.OnKeyUp();
    EXPECT_EQ(f.r.Count("Execute " + std::to_string(s.key)), s.acts ? 1 : 0) << s.message << s.key;
  }
}

// An up during the action is discarded when the action ends, so ClickUp is false and the next down
// does nothing.
TEST(PollEvents, AnUpDuringTheActionIsClearedWhenItReturns) {
  Fixture f;
  f.r.duringPump = [&] { f.c.OnKeyUp(); };
  f.c.OnKeyDown(0);
  EXPECT_FALSE(f.c.ClickUp());
  f.c.OnKeyDown(0);
  EXPECT_EQ(f.r.Count("Execute 0"), 1) << "the next down is ignored";
}

// Each case starts from state 3, with blink on and tray 175. States 0 to 2 stop the blink, show
// their text and set tray 174, and 4 leaves the tray alone. 6 shows nothing while a status bar
// exists, and 8 shows no text and runs the advice.
TEST(PollEvents, StatusTable) {
  const struct {
    int state;
    std::vector<std::string> want;
  } cases[] = {
      {0, {"StopBlink", "State 0 35", "Tray 174"}},
      {1, {"StopBlink", "State 1 36", "Tray 174"}},
      {2, {"StopBlink", "State 2 14", "Tray 174"}},
      {4, {"StopBlink", "State 4 37"}},
      {6, {}},
      {8, {"StopBlink", "State 8 0", "EppAdvice"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.c.OnPollStatus(3, 0);
    EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"StartBlink", "State 3 14", "Tray 175"}));
    f.c.OnPollStatus(c.state, 0);
    EXPECT_EQ(f.r.Take(), c.want) << c.state;
  }
}

// Without a status bar state 6 is shown, and noMoreSpp suppresses the advice; with no earlier
// state 3 there is no StopBlink.
TEST(PollEvents, PhantomKeyShowsOnlyWithoutStatusBarAndTheEppAdviceCanBeOff) {
  Fixture f;
  f.r.statusBar = false;
  f.r.noMoreSpp = true;
  f.c.OnPollStatus(6, 0);
  f.c.OnPollStatus(8, 0);
  EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"State 6 0", "State 8 0"}));
}

// Status 5 disables the switch, turns polling off and shows state 2 and then 5. PollingLocked then
// refuses SetPolling(true). A later press neither polls nor enables the switch and brings back
// only the settings ("Controls 0 1").
TEST(PollEvents, Status5SwitchesPollingOffForGoodAndLeavesTheSettings) {
  Fixture f;
  f.c.OnPollStatus(5, 0);
  EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"Controls 0 1", "EnablePoll 0", "Switch 0", "State 2 14",
                                                  "State 5 0", "Tray 174"}));
  EXPECT_FALSE(f.c.PollingOn());
  EXPECT_TRUE(f.c.PollingLocked());
  f.c.SetPolling(true);
  f.c.OnKeyButton(0);
  EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"Controls 0 0", "Beep 250 600", "Execute 0", "Controls 0 1"}))
      << "polling stays off and its switch disabled; the settings come back after the action";
  EXPECT_TRUE(f.c.CanUseControls());
}

// Status 5 inside the action keeps all controls off, so "Controls 0 0" appears twice. It ends with
// the switch still disabled and never re-enables polling.
TEST(PollEvents, Status5DuringAnActionKeepsTheSettingsForItsEnd) {
  Fixture f;
  f.r.duringPump = [&] { f.c.OnPollStatus(5, 0); };
  f.c.OnKeyButton(1);
  const auto calls = f.r.Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Controls 0 0"), 2) << "nothing is enabled inside the action";
  EXPECT_EQ(calls.back(), "Controls 0 1");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "EnablePoll 1"), 0);
}

TEST(PollEvents, WarmUpShowsOneWaitingDialog) {
  Fixture f;
  // State 7 with lParam 1 shows the waiting dialog and 0 closes it, each ignored when repeated, so
  // 1,1,0,0,1 gives show, close, show.
  for (long lParam : {1L, 1L, 0L, 0L, 1L}) f.c.OnPollStatus(7, lParam);
  std::vector<std::string> waiting;
  for (const std::string& call : f.r.Take())
    if (call.rfind("Waiting", 0) == 0) waiting.push_back(call);
  EXPECT_EQ(waiting, (std::vector<std::string>{"Waiting show", "Waiting close", "Waiting show"}));
}

// The same state twice is shown once. A blink tick re-shows it and pumps 20 ms, and with polling
// off state 3 shows with no blink.
TEST(PollState, RepeatsAreIgnoredAndBlinkRunsOnlyWhilePolling) {
  Fixture f;
  f.c.SetPollState(3);
  f.c.SetPollState(3);
  EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"StartBlink", "State 3 14"}));
  f.c.OnBlinkTick();
  EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"State 3 14", "Pump 20"}));
  Fixture off(false);
  off.c.SetPollState(3);
  EXPECT_EQ(off.r.Take(), (std::vector<std::string>{"State 3 14"}));
}

// Start with polling on shows the switch on, enables polling and shows its answer 3; toggling
// disables polling and shows answer 2. With polling off, Start never calls EnablePoll and shows
// state 2.
TEST(PollingSwitch, StartAndToggle) {
  Fixture on;
  on.c.Start();
  EXPECT_EQ(on.r.Take(), (std::vector<std::string>{"Switch 1", "EnablePoll 1", "StartBlink", "State 3 14", "Tray 175"}));
  on.c.TogglePolling();
  EXPECT_EQ(on.r.Take(), (std::vector<std::string>{"Switch 0", "EnablePoll 0", "StopBlink", "State 2 14", "Tray 174"}));
  Fixture off(false);
  off.c.Start();
  EXPECT_EQ(off.r.Take(), (std::vector<std::string>{"Switch 0", "Tray 174", "State 2 14"}));
}

// Settings are saved first; only then is polling disabled and ended, the tray icon removed and the
// blink stopped.
TEST(ShutDown, SettingsAreWrittenBeforePollingEnds) {
  Fixture f;
  f.c.Start();
  f.r.Take();
  f.c.Shutdown();
  EXPECT_EQ(f.r.Take(), (std::vector<std::string>{"SaveSettings", "EnablePoll 0", "PollEnd", "RemoveTray", "StopBlink"}));
}
