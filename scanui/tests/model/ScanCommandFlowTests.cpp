/*
 * Tests drive ScanCommandFlow's Scan, Preview, Stop and ConnectButton against FakePorts, which
 * answers every port query from public flags and appends a short tag to log for each action the
 * flow takes. Each test builds a fresh Fixture, flips the flags it needs, runs a command and
 * compares the log with the expected sequence, then checks that the port lock count is back to 0.
 * The fake's long-running calls (entering the scanning look, ScanToFiles and RunPreview) call Scan
 * and Preview again, as messages posted while work runs would, and fail the test if those calls
 * add anything to the log. Fixture sets the fake's back pointer after construction because the
 * flow is built from the ports.
 */
#include "ScanCommandFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers the commands as configured and records what they did; the lock
// count must be 0 after every command.
class FakePorts : public ScanCommandPorts {
 public:
  // The defaults describe a connected, ready, idle scanner with a preview window, a visible dialog
  // and no open data source session; each case's lambda changes only what it tests.
  bool lockFree = true, ready = true, moving = false, connectWorks = true, connected = true;
  bool previewWindow = true, standAlone = false, active = true, idle = true, sessionOpen = false;
  bool dataSourceReachable = true;
  // locks is the number of holds at this moment and maxLocks the highest it reached. A refused
  // take changes neither, so a flow that released after a refused take would leave locks below 0
  // and fail the checks.
  int locks = 0, maxLocks = 0;
  std::vector<std::string> log;
  // Set by Fixture; SetScanningState and Work dereference it for their nested calls.
  ScanCommandFlow* flow = nullptr;
  // When true, Work calls Stop after its nested Scan and Preview, standing in for a Stop posted
  // while the work runs.
  bool stopDuringWork = false;
  // Keeps SetScanningState from nesting: the inner Scan could set the scanning look again and call
  // back in.
  bool pumping = false;

  bool TakePortLock() override {
    if (!lockFree) return false;
    maxLocks = std::max(maxLocks, ++locks);
    return true;
  }
  void ReleasePortLock() override { --locks; }
  bool ScannerReady() override { return ready; }
  bool CarriageMoving() override { return moving; }
  // connected takes the outcome, so a later Connected call reports whether this attempt worked.
  bool Connect() override {
    log.push_back("connect");
    connected = connectWorks;
    return connected;
  }
  bool Connected() override { return connected; }
  void UpdateConnectionButtons() override { log.push_back("buttons"); }
  bool HasPreviewWindow() override { return previewWindow; }
  bool StandAlone() override { return standAlone; }
  bool DialogActive() override { return active; }
  bool SessionIdle() override { return idle; }
  void SetSessionIdle(bool on) override { idle = on; }
  bool DataSourceSessionOpen() override { return sessionOpen; }
  // The scanning look's progress window dispatches messages: a second Scan
  // or Preview posted meanwhile arrives here.
  void SetScanningState(bool scanning, bool progress) override {
    // The tag is "scanning" or "idle", with "+progress" added when progress is set, for example
    // "idle+progress".
    log.push_back(std::string(scanning ? "scanning" : "idle") + (progress ? "+progress" : ""));
    // Only entering the scanning look runs the nested commands; leaving it, or a call made while
    // already nested, just logs.
    if (!scanning || pumping) return;
    pumping = true;
    // The log size before the nested calls; any growth means the flow started a second command
    // instead of ignoring it.
    const size_t before = log.size();
    flow->Scan();
    flow->Preview();
    EXPECT_EQ(log.size(), before) << "a command started while the scanning look was set up";
    pumping = false;
  }
  void ShowProgressFace(bool progress) override { log.push_back(progress ? "progress face" : "text face"); }
  // When this returns false, the "data source unreachable" case expects the flow to undo the look
  // in reverse order: text face, then idle+progress.
  bool NotifyDataSource() override {
    log.push_back("prepare xfer");
    return dataSourceReachable;
  }
  void ScanToFiles() override { Work("scan to files"); }
  void RunPreview() override { Work("preview"); }
  void FocusDialog() override {}
  void ShowMessage(int id) override { log.push_back("message " + std::to_string(id)); }
  void ShowDeviceError() override { log.push_back("device error"); }
  void SetWaitCursor(bool) override {}

 private:
  // Work that pumps messages: a posted Scan, Preview or Stop arrives meanwhile.
  void Work(const std::string& what) {
    log.push_back(what);
    // The flow must mark the session busy before the work starts, so its own idle check turns the
    // nested Scan and Preview away.
    EXPECT_FALSE(idle) << what << " runs with the session marked busy";
    const size_t before = log.size();
    flow->Scan();
    flow->Preview();
    EXPECT_EQ(log.size(), before) << "a second command started inside " << what;
    // Stop comes after the nested commands, so within the work only the stop request reaches the
    // flow.
    if (stopDuringWork) flow->Stop();
  }
};

// Members are built in declaration order, so ports and flags exist before flow is built from them.
struct Fixture {
  FakePorts ports;
  ScanCommandFlags flags;
  ScanCommandFlow flow{ports, flags};
  Fixture() { ports.flow = &flow; }
};

using Log = std::vector<std::string>;

// A Scan that is not stand-alone only sets up the scanning look and notifies the data source;
// every refusal leaves an empty log.
TEST(ScanCommandFlow, ScanWithTheDataSource) {
  struct Case {
    const char* name;
    void (*set)(FakePorts&);
    Log log;
  };
  // Trace for a scanner that is not ready: connect, then buttons, and the scan goes on only if the
  // connect worked. A refused lock still produces the full "ready" sequence.
  const Case cases[] = {
      {"ready", [](FakePorts&) {}, {"scanning+progress", "progress face", "prepare xfer"}},
      {"session busy", [](FakePorts& p) { p.idle = false; }, {}},
      {"session open between areas", [](FakePorts& p) { p.sessionOpen = true; }, {}},
      {"dialog hidden by the data source", [](FakePorts& p) { p.active = false; }, {}},
      {"carriage moving", [](FakePorts& p) { p.moving = true; }, {}},
      {"not ready, connects", [](FakePorts& p) { p.ready = false; },
       {"connect", "buttons", "scanning+progress", "progress face", "prepare xfer"}},
      {"not ready, stays unconnected", [](FakePorts& p) { p.ready = false, p.connectWorks = false; },
       {"connect", "buttons"}},
      {"no lock: the data source still asked once", [](FakePorts& p) { p.lockFree = false; },
       {"scanning+progress", "progress face", "prepare xfer"}},
      {"data source unreachable: back to idle", [](FakePorts& p) { p.dataSourceReachable = false; },
       {"scanning+progress", "progress face", "prepare xfer", "text face", "idle+progress"}},
  };
  // A fresh Fixture for each case, so no flag or log entry carries over from the previous one.
  for (const Case& c : cases) {
    Fixture f;
    c.set(f.ports);
    f.flow.Scan();
    EXPECT_EQ(f.ports.log, c.log) << c.name;
    // The count must be back to 0 on every path, including those where the lock was refused or
    // never taken.
    EXPECT_EQ(f.ports.locks, 0) << c.name;
  }
}

// The automatic flag bypasses the carriage check, which would otherwise give the empty log of
// "carriage moving". One scan clears the flag, so the second Scan is turned away.
TEST(ScanCommandFlow, AutomaticScanSkipsTheCarriageCheckAndClearsTheFlag) {
  Fixture f;
  f.ports.moving = true;
  f.flow.SetAutomatic(true);
  f.flow.Scan();
  EXPECT_EQ(f.ports.log, (Log{"scanning+progress", "progress face", "prepare xfer"}));
  EXPECT_FALSE(f.flow.Automatic());
  f.ports.log.clear();
  f.flow.Scan();
  EXPECT_TRUE(f.ports.log.empty()) << "the user's scan checks the carriage again";
}

// In stand-alone mode the flow scans to files itself: the progress face and scanning look come
// first, and the idle look and text face follow ScanToFiles.
TEST(ScanCommandFlow, ScanStandAlone) {
  struct Case {
    const char* name;
    void (*set)(FakePorts&);
    Log log;
  };
  // Unlike the data source path, a refused lock gives an empty log. A missing preview window still
  // triggers a connect attempt even though ready is true, and ends with message 2202 just as a
  // failed connect does.
  const Case cases[] = {
      {"ready", [](FakePorts&) {},
       {"progress face", "scanning+progress", "scan to files", "idle+progress", "text face"}},
      {"no lock", [](FakePorts& p) { p.lockFree = false; }, {}},
      {"not ready, connects",
       [](FakePorts& p) { p.ready = false; },
       {"connect", "progress face", "scanning+progress", "scan to files", "idle+progress", "text face"}},
      {"no scanner", [](FakePorts& p) { p.ready = false, p.connectWorks = false; },
       {"connect", "buttons", "message 2202"}},
      {"no preview window", [](FakePorts& p) { p.previewWindow = false; },
       {"connect", "buttons", "message 2202"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ports.standAlone = true;
    c.set(f.ports);
    f.flow.Scan();
    EXPECT_EQ(f.ports.log, c.log) << c.name;
    EXPECT_EQ(f.ports.locks, 0) << c.name;
    // The session is idle again after each case, whether the scan ran or was turned away.
    EXPECT_TRUE(f.ports.idle) << c.name;
  }
}

// A preview runs only when the session is idle, no data source session is open, the lock is free,
// a preview window exists and the carriage is still; its looks carry no "+progress".
TEST(ScanCommandFlow, Preview) {
  struct Case {
    const char* name;
    void (*set)(FakePorts&);
    Log log;
  };
  const Case cases[] = {
      {"ready", [](FakePorts&) {}, {"scanning", "preview", "idle"}},
      {"no lock", [](FakePorts& p) { p.lockFree = false; }, {}},
      {"no preview window", [](FakePorts& p) { p.previewWindow = false; }, {}},
      {"carriage moving", [](FakePorts& p) { p.moving = true; }, {}},
      {"not ready", [](FakePorts& p) { p.ready = false; }, {"connect", "buttons"}},
      {"a data source's scan runs", [](FakePorts& p) { p.idle = false; }, {}},
      {"a data source's session between areas", [](FakePorts& p) { p.sessionOpen = true; }, {}},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.set(f.ports);
    // Preview must leave the session's idle state as it found it, both when it ran (busy during
    // the work) and when it was refused with idle already false.
    const bool idleBefore = f.ports.idle;
    f.flow.Preview();
    EXPECT_EQ(f.ports.log, c.log) << c.name;
    EXPECT_EQ(f.ports.locks, 0) << c.name;
    EXPECT_EQ(f.ports.idle, idleBefore) << c.name;
    // PreviewRunning is false after every case, including the refusals.
    EXPECT_FALSE(f.flow.PreviewRunning()) << c.name;
  }
}

// The Scan posted during the preview is dropped, not queued: a later Scan runs the whole data
// source sequence, and maxLocks of 1 shows the nested attempts never added a second hold.
TEST(ScanCommandFlow, ScanPostedDuringAPreviewIsIgnoredAndWorksAfterIt) {
  Fixture f;
  f.flow.Preview();  // the fake's preview posts Scan and Preview while it runs
  EXPECT_EQ(f.ports.log, (Log{"scanning", "preview", "idle"}));
  f.ports.log.clear();
  f.flow.Scan();
  EXPECT_EQ(f.ports.log, (Log{"scanning+progress", "progress face", "prepare xfer"}));
  EXPECT_EQ(f.ports.maxLocks, 1) << "the lock is taken once at a time";
}

// Stop with nothing running sets nothing; during a preview or a stand-alone scan it sets
// StopRequested; a new preview clears it.
TEST(ScanCommandFlow, StopOnlyAsksTheRunningWorkToEnd) {
  Fixture f;
  f.flow.Stop();
  EXPECT_FALSE(f.flow.StopRequested()) << "no scan runs";
  f.ports.stopDuringWork = true;
  f.flow.Preview();
  EXPECT_TRUE(f.flow.StopRequested());
  EXPECT_EQ(f.ports.log, (Log{"scanning", "preview", "idle"})) << "the preview ends itself, once";
  f.ports.log.clear();
  f.ports.standAlone = true;
  f.flow.Scan();
  EXPECT_TRUE(f.flow.StopRequested()) << "a stand-alone scan can be stopped";
  // The stand-alone path logs the progress face before the scanning look.
  EXPECT_EQ(f.ports.log.front(), "progress face");
  f.ports.stopDuringWork = false;
  f.flow.Preview();
  EXPECT_FALSE(f.flow.StopRequested()) << "a new preview clears the request";
}

// Once the data source has its session (idle false), Stop switches to the idle look at once; the
// second Stop adds nothing, and idle stays false because the scan's end belongs to the data
// source.
TEST(ScanCommandFlow, StopDuringADataSourceScanReturnsToIdleAndLeavesTheEndToIt) {
  Fixture f;
  f.flow.Scan();
  f.ports.idle = false;  // the data source started its session
  f.ports.log.clear();
  f.flow.Stop();
  f.flow.Stop();
  EXPECT_TRUE(f.flow.StopRequested());
  EXPECT_EQ(f.ports.log, (Log{"text face", "idle+progress"})) << "the idle look at once, once";
  EXPECT_FALSE(f.ports.idle) << "the scan's end stays with the data source";
}

// The buttons are refreshed in every case; a failed connect logs the device error first, and a
// busy port gives message 2201 without a connect attempt.
TEST(ScanCommandFlow, ConnectButton) {
  struct Case {
    const char* name;
    void (*set)(FakePorts&);
    Log log;
  };
  const Case cases[] = {
      {"connects", [](FakePorts&) {}, {"connect", "buttons"}},
      {"fails", [](FakePorts& p) { p.connectWorks = false; }, {"connect", "device error", "buttons"}},
      {"port busy", [](FakePorts& p) { p.lockFree = false; }, {"message 2201", "buttons"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.set(f.ports);
    f.flow.ConnectButton();
    EXPECT_EQ(f.ports.log, c.log) << c.name;
    EXPECT_EQ(f.ports.locks, 0) << c.name;
  }
}

}  // namespace
