// Motor operations against the recording port's carriage.
#include "DeviceFixture.h"

namespace {

using Calls = std::vector<PortCall>;

PortCall W(int reg, int value) { return {"w", reg, value}; }

class MotorTest : public DeviceTest {
 protected:
  // The "KV07" family sets up the LM9800 chip bits and chip info 0x01. Any other family gets 0xA1.
  // The family section points entry 33 at the VS600 section, which holds the test's keys.
  template <typename D = Device9820>
  std::unique_ptr<D> Connected(const std::string& keys = "", const char* family = "TQM5301") {
    const bool lm9800 = std::string(family) == "KV07";
    port.regs[5] = lm9800 ? 0x04 : 0x00;  // LM9800 family: chip bits in register 5
    port.chipInfo = lm9800 ? 0x01 : 0xA1;
    port.regs[2] = 0xA1;
    auto device = Make<D>(std::string("[") + family + "]\r\n33=VS600\r\n[VS600]\r\n" + keys);
    EXPECT_EQ(1, device->ConnectScanner(0));
    port.calls.clear();
    return device;
  }
  // Step pulses written to register 5.
  int Pulses() const {
    int n = 0;
    for (const PortCall& call : port.Filter({"w"}))
      if (call.reg == 5 && (call.value & 0x80)) ++n;
    return n;
  }
};

TEST_F(MotorTest, NoLinesNoTraffic) {
  auto device = Connected();
  // Zero lines returns success without opening the port.
  EXPECT_EQ(1, device->MotorMove(0, 0, 0, -1, 1));
  EXPECT_EQ(1, device->MotorMove(1, 1, 1, -1, 1)) << "one half step is made even: none";
  EXPECT_TRUE(port.calls.empty());
}

TEST_F(MotorTest, StuckStepFailsTheMoveAndCountsOnlyTheStepsMade) {
  auto device = Connected();
  // The position starts at 0, so MotorPos afterwards reads the distance moved.
  device->motorPos = 0;
  // The recording carriage stops moving after three steps, and later steps find the motor not
  // ready.
  port.stuckAfterSteps = 3;
  EXPECT_EQ(0, device->MotorMove(10, 0, 0, -1, 0));
  EXPECT_EQ(kErrMotorNotReady, device->ErrCode());
  EXPECT_EQ(3, port.carriage);
  EXPECT_EQ(6, device->MotorPos()) << "three steps of two optical lines (MotorDPI 300 150)";
  // A further single step also fails while the carriage stays stuck.
  EXPECT_EQ(0, device->MotorStep(1, 0, -1));
}

TEST_F(MotorTest, SingleStepsWriteDirectionSpeedAndPulses) {
  auto device = Connected();
  ASSERT_EQ(1, device->MotorStep(-2, 1, 77));
  // Speed 77 goes to register 9. The direction bits 0x28 are written first, and each of the two
  // steps raises bit 0x80 (0xA8) and drops it again.
  const Calls want = {W(9, 77), W(5, 0x28), W(5, 0xA8), W(5, 0x28), W(5, 0xA8), W(5, 0x28)};
  EXPECT_EQ(want, port.Filter({"w"}));
}

TEST_F(MotorTest, AutomaticMoveRegisters9800) {
  auto device = Connected<Device9800>("", "KV07");
  // The distance 300 (0x12C) is split low byte first into registers 14 and 15. Bit 0x20 marks this
  // direction, and adding bit 0x10 (0x30) comes last.
  ASSERT_EQ(1, device->MotorMoveAuto(-300, 0, 50));
  const Calls want = {W(9, 50), W(5, 0x20), W(14, 0x2C), W(15, 0x01), W(5, 0x30)};
  EXPECT_EQ(want, port.Filter({"w"}));
  port.calls.clear();
  // 0x3FFF is the largest count accepted. A speed of −1 leaves register 9 unwritten, and this
  // direction uses bit 0x08.
  ASSERT_EQ(1, device->MotorMoveAuto(0x3FFF, 1, -1));
  const Calls longest = {W(5, 0x08), W(14, 0xFF), W(15, 0x3F), W(5, 0x18)};
  EXPECT_EQ(longest, port.Filter({"w"}));
}

TEST_F(MotorTest, AutomaticMovesBeyondTheCounterAreRefused) {
  auto device = Connected();
  const int16_t before = device->MotorPos();
  // 16384 is one past 0x3FFF. Distances out of range in either direction are refused before any
  // automatic move is recorded.
  EXPECT_EQ(0, device->MotorMoveAuto(16384, 0, -1));
  EXPECT_EQ(0, device->MotorMoveAuto(-20000, 0, -1));
  EXPECT_EQ(0, device->MotorMove(20000, 1, 0, -1, 0));
  EXPECT_EQ(kErrMotorNotReady, device->ErrCode());
  EXPECT_EQ(before, device->MotorPos());
  EXPECT_TRUE(port.Filter({"auto"}).empty());
}

TEST_F(MotorTest, HalfStepsAt600Dpi) {
  auto device = Connected("OpticalDPI=600 0\r\nMotorDPI=1200 600 0\r\n");
  device->motorPos = 0;
  // In half steps, 100 steps move the position by 50 lines.
  ASSERT_EQ(1, device->MotorMove(100, 1, 1, -1, 0));
  EXPECT_EQ(50, device->MotorPos()) << "half steps count half an optical line";
  ASSERT_EQ(1, device->MotorMove(100, 1, 0, -1, 0));
  EXPECT_EQ(150, device->MotorPos());
  port.calls.clear();
  ASSERT_EQ(1, device->MotorMoveTo(200, 1, 1, -1, 0));
  // Moving from 150 to 200 in half steps needs 100 steps, which is the first number of the
  // recorded move.
  EXPECT_EQ((Calls{{"auto", 100, 100}}), port.Filter({"auto"}));
  EXPECT_EQ(200, device->MotorPos());
}

TEST_F(MotorTest, HomeSearchBySingleSteps) {
  auto device = Connected<Device9800>("", "KV07");
  EXPECT_EQ(1, device->MotorMoveToHomeSensor(-100, 0, 1));
  EXPECT_EQ(0, Pulses()) << "starting on the sensor: no step";

  // Carriage 0 is on the home sensor, so any other value starts the search off it.
  port.carriage = 40;
  device->motorPos = 0;
  EXPECT_EQ(1, device->MotorMoveToHomeSensor(-100, 0, 1));
  EXPECT_EQ(0, port.carriage);
  // Reaching home sets the position to −150 rather than to 0.
  EXPECT_EQ(-150, device->MotorPos());

  port.carriage = 80;  // farther than 100 lines of two steps each allow
  EXPECT_EQ(0, device->MotorMoveToHomeSensor(-100, 0, 1));
  EXPECT_EQ(kErrHomeNotReached, device->ErrCode());
}

TEST_F(MotorTest, HomeSearchByAutomaticMove) {
  auto device = Connected();
  port.carriage = 3000;
  EXPECT_EQ(1, device->MotorMoveHome(0, 1, 1));
  EXPECT_EQ(0, port.carriage);
  EXPECT_EQ(-150, device->MotorPos());
  port.carriage = 3000;
  // A locked port makes the automatic home move fail.
  port.locked = true;
  EXPECT_EQ(0, device->MotorMoveHome(0, 1, 1));
}

TEST_F(MotorTest, VeryLongHomeSearchUsesTheLongestMove) {
  // The window bottom of 14032 at 1200 dpi sets how far the home search may need to go.
  auto device = Connected("OpticalDPI=1200 0\r\nMotorDPI=2400 1200 0\r\nWindow0=0 0 10200 14032\r\n");
  port.carriage = 14000;
  EXPECT_EQ(1, device->MotorMoveHome(0, 0, 1));
  // First near home (60 lines short of it), then the longest move back.
  EXPECT_EQ((Calls{{"auto", -90, 100}, {"auto", -16383, 100}}), port.Filter({"auto"}));
}

TEST_F(MotorTest, VirtualKeyPosition) {
  auto device = Connected();
  port.vkPos = true;
  EXPECT_EQ(1, device->MotorMoveVKHome(1, 0));
  EXPECT_TRUE(port.Filter({"auto", "setvk"}).empty()) << "already there: no move";

  port.carriage = 500;
  EXPECT_EQ(1, device->MotorMoveVKHome(1, 1));
  EXPECT_EQ(35, port.carriage) << "the middle of the strip, 0 to 70 lines behind home";
  // Home is −150, so a carriage 35 lines behind home reads −115.
  EXPECT_EQ(-115, device->MotorPos());
  EXPECT_TRUE(port.vkPos);
}

// A move the port refuses, and one whose writes another program's traffic
// cut short, leave the carriage at home: the flag stays clear, and the next
// try moves.
TEST_F(MotorTest, VirtualKeyPositionClaimedOnlyWhereTheCarriageGot) {
  // The loop runs the same steps once for each fault flag, reached through a pointer to member.
  for (bool RecordingPort::*fault : {&RecordingPort::autoMoveRefused, &RecordingPort::autoMoveLost}) {
    auto device = Connected();
    port.carriage = 0;
    port.vkPos = false;
    port.*fault = true;
    EXPECT_EQ(0, device->MotorMoveVKHome(0, 0));
    EXPECT_FALSE(port.vkPos) << "the carriage stayed at home";
    EXPECT_EQ(0, port.carriage);
    port.*fault = false;
    EXPECT_EQ(1, device->MotorMoveVKHome(0, 0)) << "the next try moves";
    EXPECT_EQ(35, port.carriage);
    EXPECT_TRUE(port.vkPos);
  }
}

TEST_F(MotorTest, HotVirtualKeyHome) {
  auto device = Connected("VKPos1=-100\r\nVKpos2=-40\r\n");
  EXPECT_EQ(1, device->IsScannerHotVKHome());
  EXPECT_EQ((Calls{{"hotvk", 50, 110}}), port.Filter({"hotvk"}));
  port.motorStuck = true;
  // While the motor stays stuck, the hot-home check returns 0xFFFF.
  EXPECT_EQ(0xFFFF, device->IsScannerHotVKHome()) << "the motor runs";
}

TEST_F(MotorTest, BusyWaitRunsTheModelTimeOut) {
  auto device = Connected();  // Window0 bottom 3300 at 300 dpi: 14 seconds
  port.motorStuck = true;
  // The clock is simulated, and MotorIsBusy's waiting advances clock.now. The 20 ms margins allow
  // for the polling steps.
  const uint32_t start = clock.now;
  EXPECT_NE(0, device->MotorIsBusy(-1));
  const uint32_t waited = clock.now - start;
  EXPECT_GE(waited, 14000u);
  EXPECT_LT(waited, 14020u);

  // MotorTmout=2 replaces the model's 14 s wait with 2 s.
  auto configured = Connected("MotorTmout=2\r\n");
  port.motorStuck = true;
  const uint32_t again = clock.now;
  configured->MotorIsBusy(-1);
  EXPECT_LT(clock.now - again, 2020u);
  port.motorStuck = false;
  EXPECT_EQ(0, configured->MotorIsBusy(-1));
}

// On a loaded machine one register read may outlast a whole wait: the motor's
// answer after the limit still counts, for the busy wait and a single step
// alike. A motor that stays busy still fails both.
TEST_F(MotorTest, AnAnswerThatArrivesAfterTheLimitCounts) {
  auto device = Connected();
  int busyReads = 0;
  bool sticks = false;
  // Register 5 reads busy once, and that read takes 600 ms, longer than
  // either wait; then the motor has stopped, unless it sticks.
  port.readHook = [&](int reg) {
    // Only register 5 is intercepted here.
    if (reg != 5) return -1;
    // Only the first read of each run reports busy. Later reads report 0x80 only while sticks is
    // set.
    if (busyReads++ > 0) return sticks ? 0x80 : 0;
    clock.now += 600;
    return 0x80;
  };
  // stopped and stuck are the expected returns. MotorIsBusy gives 0 or the busy bit 0x80, and
  // MotorStep gives 1 or 0.
  const struct {
    const char* wait;
    std::function<int()> run;
    int stopped, stuck;
  } cases[] = {
      {"busy wait of 100 ms", [&] { return device->MotorIsBusy(100); }, 0, 0x80},
      {"single step (500 ms)", [&] { return device->MotorStep(1, 0, -1); }, 1, 0},
  };
  for (const auto& c : cases) {
    for (bool stuck : {false, true}) {
      // Resetting the count makes the first read of each run the slow busy one again.
      busyReads = 0;
      sticks = stuck;
      EXPECT_EQ(stuck ? c.stuck : c.stopped, c.run()) << c.wait << (stuck ? ", motor stuck" : "");
    }
  }
}

TEST_F(MotorTest, HomeWaitSeesTheSensor) {
  auto device = Connected();
  device->motorPos = 0;
  // The carriage starts on the sensor, so the wait reports home and sets the position to −150.
  EXPECT_NE(0, device->MotorIsHome(100));
  EXPECT_EQ(-150, device->MotorPos());
  port.carriage = 10;
  EXPECT_EQ(0, device->MotorIsHome(100));
  port.openFails = true;
  EXPECT_EQ(0, device->MotorIsHome(100));
  // A failed open makes MotorIsHome return 0 but sets no error code.
  EXPECT_EQ(kErrNone, device->ErrCode()) << "a failed open leaves no error";
}

TEST_F(MotorTest, MotorOff) {
  auto device = Connected("CanHwPGA=1\r\n");
  device->MotorOff(1);
  device->MotorOff(0);
  // With CanHwPGA=1, MotorOff(1) writes 0x41 and MotorOff(0) writes 0x01 to register 5.
  EXPECT_EQ((Calls{W(5, 0x41), W(5, 0x01)}), port.Filter({"w"}));
}

}  // namespace
