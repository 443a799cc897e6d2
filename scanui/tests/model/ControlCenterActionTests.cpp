/*
 * Drives ControlCenterAction with a runner that logs each call. The tests check which preview and
 * scan calls each stored action value makes on a visible tick, that the automatic flag is switched
 * off again, and that the action is cleared to -1 so it runs only once.
 */
#include "ControlCenterAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs each call as a string; the automatic flag changes only the names of the preview and scan
// entries.
class Recorder : public CenterActionRunner {
 public:
  std::vector<std::string> log;
  bool automatic = false;
  void Preview() override { log.push_back(automatic ? "auto preview" : "preview"); }
  void Scan() override { log.push_back(automatic ? "auto scan" : "scan"); }
  void Wait(int ms) override { log.push_back("wait " + std::to_string(ms)); }
  void SetAutomatic(bool on) override { automatic = on; }
  void WriteAction(int action) override { log.push_back("UIAct " + std::to_string(action)); }
};

using Log = std::vector<std::string>;

TEST(ControlCenterAction, EachValueOnceWhenVisible) {
  const struct {
    int action;
    Log log;
  } cases[] = {
      {-1, {}},
      {0, {"preview", "UIAct -1"}},
      {1, {"auto preview", "wait 3000", "auto scan", "UIAct -1"}},
      {2, {"auto scan", "UIAct -1"}},
      {5, {"UIAct -1"}},
  };
  for (const auto& c : cases) {
    ControlCenterAction action(c.action);
    Recorder runner;
    EXPECT_TRUE(action.Tick(true, runner)) << c.action;
    EXPECT_EQ(runner.log, c.log) << c.action;
    EXPECT_FALSE(runner.automatic) << c.action;
    EXPECT_EQ(action.Action(), -1) << c.action;
    runner.log.clear();
    action.Tick(true, runner);
    EXPECT_TRUE(runner.log.empty()) << "acts once: " << c.action;
  }
}

TEST(ControlCenterAction, HiddenDialogKeepsTheTimerWaiting) {
  ControlCenterAction action(1);
  Recorder runner;
  // Hidden ticks return false and keep the stored value, so the action runs on the first visible
  // tick.
  for (int tick = 0; tick < 3; ++tick) EXPECT_FALSE(action.Tick(false, runner));
  EXPECT_TRUE(runner.log.empty());
  EXPECT_EQ(action.Action(), 1);
  EXPECT_TRUE(action.Tick(true, runner));
  EXPECT_EQ(runner.log, (Log{"auto preview", "wait 3000", "auto scan", "UIAct -1"}));
}

}  // namespace
