#pragma once

#include <cstdint>
#include <functional>

class Carriage;
class RegisterFile;

// The stepper motor as the controller drives it through its registers:
// register 5 (write: bit 7 one step, bit 6 motor off, bit 5 backward, bit 4
// automatic move, bit 3 half steps; read: bit 7 busy), register 9 (the speed
// code), registers 14 and 15 (the step count of an automatic move, 14 bits).
// Steps take real time: a step lasts kBaseStepMicros + speed / 8
// microseconds. The motor turns whatever the carriage does: a locked
// carriage or a wall leaves the motor running out its steps; an automatic
// move backwards ends when the home sensor reads.
class Motor {
 public:
  using Clock = std::function<int64_t()>;  // microseconds

  static constexpr uint8_t kStep = 0x80;
  static constexpr uint8_t kOff = 0x40;
  static constexpr uint8_t kBackward = 0x20;
  static constexpr uint8_t kAuto = 0x10;
  static constexpr uint8_t kHalfStep = 0x08;
  static constexpr int kBaseStepMicros = 8;
  // Ticks of 1/2400 inch per step: 600 steps per inch, 1200 in half steps.
  static constexpr int kStepTicks = 4;
  static constexpr int kHalfStepTicks = 2;

  Motor(Carriage& carriage, Clock clock);

  // A write to register 5 with the speed (register 9) and the step count
  // (registers 14 and 15) the controller holds at that moment.
  void Control(uint8_t value, uint8_t speed, int count);
  // Stops the motor where the carriage has got to.
  void Stop();
  bool Busy();
  // Brings the carriage to where the steps due by now have taken it.
  void Advance();

  // Acts on every write of register 5; registers 9, 14 and 15 are plain
  // latches that it reads then. The busy bit is the model's to read out.
  void Attach(RegisterFile& registers);

  static int StepMicros(uint8_t speed) { return kBaseStepMicros + speed / 8; }

  // Runs as a move or a step sets off, before the carriage moves: the model
  // hands the carriage over from a scan that has been moving it.
  void OnMoveStart(std::function<void()> hook) { moveStart_ = std::move(hook); }

 private:
  void Start(int steps, uint8_t value, uint8_t speed);

  Carriage& carriage_;
  Clock clock_;
  std::function<void()> moveStart_;
  bool running_ = false;
  bool automatic_ = false;
  int direction_ = 1;
  int stepTicks_ = kStepTicks;
  int stepMicros_ = kBaseStepMicros;
  int steps_ = 0;
  int stepsDone_ = 0;
  int64_t start_ = 0;
};
