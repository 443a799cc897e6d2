// The motor and the carriage under the controller's registers 5, 9, 14, 15,
// on a clock the test turns.
#include "Carriage.h"
#include "ControlCommands.h"
#include "DeviceRequestHandler.h"
#include "Motor.h"
#include "RegisterFile.h"
#include "ScannerModel.h"

#include <gtest/gtest.h>

namespace {

class MotorTest : public ::testing::Test {
 protected:
  // The motor sees register writes only after Attach, so it is wired up before any test writes.
  MotorTest() { motor.Attach(registers); }

  // An automatic move as the driver programs it: speed, count, then the start.
  void AutoMove(int steps, uint8_t flags = 0, uint8_t speed = 100) {
    registers.Write(9, speed);
    // First writes the flags with the automatic bit cleared, then the count, then the same flags
    // with the bit set. The count is therefore in place before the move starts.
    registers.Write(5, uint8_t((flags | Motor::kAuto) & ~Motor::kAuto));
    registers.Write(14, uint8_t(steps & 0xFF));
    // The count has fourteen bits: the low 8 go in register 14 and the upper 6 in register 15.
    registers.Write(15, uint8_t((steps >> 8) & 0x3F));
    registers.Write(5, uint8_t(flags | Motor::kAuto));
  }
  // Time passes; the model brings the carriage up to date whenever it is looked at.
  void Pass(int64_t micros) {
    now += micros;
    // Advance brings the carriage up to the current clock value.
    motor.Advance();
  }

  int64_t now = 0;
  RegisterFile registers;
  Carriage carriage;
  // The motor reads its clock from now, so the tests move time forward without sleeping.
  Motor motor{carriage, [this] { return now; }};
};

TEST_F(MotorTest, SingleStepsTakeTimeAndMoveOneStep) {
  registers.Write(9, 100);
  registers.Write(5, Motor::kStep);
  EXPECT_TRUE(motor.Busy());
  EXPECT_EQ(0, carriage.Ticks());
  // At speed 100 a step takes StepMicros(100), which is 20 µs.
  Pass(Motor::StepMicros(100));
  EXPECT_FALSE(motor.Busy());
  EXPECT_EQ(Motor::kStepTicks, carriage.Ticks());

  // Direction and half step are set without the step bit first; the next write adds the step.
  registers.Write(5, Motor::kBackward | Motor::kHalfStep);
  registers.Write(5, Motor::kStep | Motor::kBackward | Motor::kHalfStep);
  Pass(Motor::StepMicros(100));
  // One full step forward and then one half step back leave kStepTicks - kHalfStepTicks.
  EXPECT_EQ(Motor::kStepTicks - Motor::kHalfStepTicks, carriage.Ticks());
  EXPECT_EQ(20, Motor::StepMicros(100));
}

TEST_F(MotorTest, AutomaticMoveRunsItsCountInRealTime) {
  AutoMove(100);
  Pass(50 * 20);
  EXPECT_TRUE(motor.Busy());
  EXPECT_EQ(50, carriage.Line());
  Pass(50 * 20);
  EXPECT_FALSE(motor.Busy());
  EXPECT_EQ(100, carriage.Line());
  AutoMove(100, Motor::kHalfStep);
  Pass(100 * 20);
  EXPECT_EQ(150, carriage.Line()) << "half steps: 1200 to the inch";
}

TEST_F(MotorTest, MovingBackStopsAtTheHomeSensor) {
  carriage.PlaceAtLine(50);
  AutoMove(1000, Motor::kBackward);
  Pass(49 * 20);
  EXPECT_TRUE(motor.Busy());
  EXPECT_FALSE(carriage.AtHome());
  Pass(20);
  EXPECT_FALSE(motor.Busy()) << "the home stop ends the move";
  EXPECT_TRUE(carriage.AtHome());
  EXPECT_EQ(0, carriage.Ticks());

  AutoMove(1000, Motor::kBackward);
  // At home, an automatic move backward does not start at all.
  EXPECT_FALSE(motor.Busy()) << "at home a move back does not start";
}

TEST_F(MotorTest, SingleStepsPassTheSensorUpToTheWall) {
  for (int i = 0; i < 100; ++i) {
    registers.Write(5, Motor::kStep | Motor::kBackward);
    Pass(20);
  }
  EXPECT_EQ(carriage.Geometry().frontWall, carriage.Line());
  EXPECT_TRUE(carriage.AtHome());
}

TEST_F(MotorTest, LockedCarriageStaysWhileTheMotorRuns) {
  // Locked, the motor still takes the full 120 × 20 µs, but the carriage does not move.
  carriage.SetLocked(true);
  AutoMove(120);
  Pass(119 * 20);
  EXPECT_TRUE(motor.Busy());
  Pass(20);
  EXPECT_FALSE(motor.Busy());
  EXPECT_EQ(0, carriage.Ticks());
  EXPECT_TRUE(carriage.AtHome());
  carriage.SetLocked(false);
  AutoMove(120);
  Pass(120 * 20);
  EXPECT_EQ(120, carriage.Line());
}

TEST_F(MotorTest, RearWallStallsTheCarriageNotTheMotor) {
  // The carriage reaches the rear wall after 10 of 100 steps and stays there while the motor keeps
  // counting.
  carriage.PlaceAtLine(carriage.Geometry().rearWall - 10);
  AutoMove(100);
  Pass(50 * 20);
  EXPECT_TRUE(motor.Busy());
  EXPECT_EQ(carriage.Geometry().rearWall, carriage.Line());
}

TEST_F(MotorTest, OtherWritesEndAnAutomaticMove) {
  AutoMove(1000);
  Pass(10 * 20);
  registers.Write(5, 0x00);
  EXPECT_FALSE(motor.Busy());
  EXPECT_EQ(10, carriage.Line());
  AutoMove(1000);
  Pass(10 * 20);
  registers.Write(5, Motor::kOff);
  Pass(100 * 20);
  EXPECT_FALSE(motor.Busy());
  EXPECT_EQ(20, carriage.Line());
}

TEST_F(MotorTest, CountHasFourteenBits) {
  // 0xFF in register 15 keeps only 6 bits, so the count is 0x3FFF. Speed 0 still has a step time,
  // and the motor stays busy until the last microsecond.
  registers.Write(14, 0xFF);
  registers.Write(15, 0xFF);
  registers.Write(9, 0);
  registers.Write(5, Motor::kAuto);
  Pass(int64_t(0x3FFF) * Motor::StepMicros(0) - 1);
  EXPECT_TRUE(motor.Busy());
  Pass(1);
  EXPECT_FALSE(motor.Busy());
  registers.Write(14, 0);
  registers.Write(15, 0);
  // A count of 0 never makes the motor busy.
  registers.Write(5, Motor::kAuto);
  EXPECT_FALSE(motor.Busy()) << "a count of 0 moves nothing";
}

TEST(CarriageTest, LinesAndWalls) {
  Carriage carriage;
  EXPECT_TRUE(carriage.AtHome());
  // A new carriage is at home, with its glass line at -400.
  EXPECT_EQ(-400, carriage.GlassLine());
  // Move(1) reports one tick moved. A single tick is a quarter line, so Line stays 0 but the
  // carriage has left home.
  EXPECT_EQ(1, carriage.Move(1));
  EXPECT_EQ(0, carriage.Line()) << "a quarter line";
  EXPECT_FALSE(carriage.AtHome());
  carriage.Move(-2);
  // At -1 tick, Line rounds down to -1, and that position counts as home.
  EXPECT_EQ(-1, carriage.Line()) << "behind home, rounded down";
  EXPECT_TRUE(carriage.AtHome());
  carriage.PlaceAtLine(100000);
  EXPECT_EQ(carriage.Geometry().rearWall, carriage.Line());
  carriage.SetLocked(true);
  // A locked carriage reports 0 ticks moved.
  EXPECT_EQ(0, carriage.Move(-400));
  carriage.PlaceAtLine(-1000);
  EXPECT_EQ(carriage.Geometry().frontWall, carriage.Line());
}

}  // namespace

// The motor and carriage inside the scanner model: the registers the driver
// reads and the control pipe's carriage hooks.
TEST(ScannerModelMotor, RegistersAndHooks) {
  int64_t now = 0;
  // The model takes the clock; the carriage is brought up to date when its registers are read,
  // without an Advance call.
  ScannerModel model([&now] { return now; });
  RegisterFile& registers = model.Registers();
  // Bit 7 of register 9 reports home, and bit 7 of register 5 reports a busy motor.
  EXPECT_EQ(0x80, registers.Read(9) & 0x80) << "the carriage starts at home";
  registers.Write(9, 100);
  registers.Write(14, 200);
  registers.Write(15, 0);
  registers.Write(5, Motor::kAuto);
  EXPECT_EQ(0x80, registers.Read(5) & 0x80);
  now += 200 * 20;
  EXPECT_EQ(0, registers.Read(5) & 0x80);
  EXPECT_EQ(0, registers.Read(9) & 0x80);
  EXPECT_EQ(200, model.CarriageRail().Line());

  DeviceRequestHandler handler(model);
  ControlCommands commands(model, handler);
  EXPECT_EQ("ok", commands.Run("lock-carriage"));
  registers.Write(14, 100);
  registers.Write(5, Motor::kAuto | Motor::kBackward);
  now += 100 * 20;
  EXPECT_EQ("ok line 200 home 0 locked 1 busy 0", commands.Run("carriage"));
  EXPECT_EQ("ok", commands.Run("unlock-carriage"));
  EXPECT_EQ("ok", commands.Run("place-carriage 0"));
  EXPECT_EQ("ok line 0 home 1 locked 0 busy 0", commands.Run("carriage"));
  // place-carriage without a line answers with text starting with "error".
  EXPECT_EQ(0u, commands.Run("place-carriage").rfind("error", 0));

  model.PowerOn();
  EXPECT_EQ(0, model.CarriageRail().Line());
}
