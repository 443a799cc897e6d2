#include "Motor.h"

#include "Carriage.h"
#include "RegisterFile.h"

#include <algorithm>

Motor::Motor(Carriage& carriage, Clock clock) : carriage_(carriage), clock_(std::move(clock)) {}

void Motor::Control(uint8_t value, uint8_t speed, int count) {
  Advance();
  if (value & kOff) {
    Stop();
  } else if (value & kAuto) {
    Start(count, value, speed);  // a new move replaces a running one
  } else {
    if (automatic_) Stop();  // any other write ends an automatic move
    if ((value & kStep) && !running_) Start(1, value, speed);
  }
}

void Motor::Start(int steps, uint8_t value, uint8_t speed) {
  if (steps > 0 && moveStart_) moveStart_();
  running_ = steps > 0;
  automatic_ = (value & kAuto) != 0;
  direction_ = (value & kBackward) ? -1 : 1;
  stepTicks_ = (value & kHalfStep) ? kHalfStepTicks : kStepTicks;
  stepMicros_ = StepMicros(speed);
  steps_ = steps;
  stepsDone_ = 0;
  start_ = clock_();
  // The controller's home stop: a move back does not start past the sensor.
  if (automatic_ && direction_ < 0 && carriage_.AtHome()) running_ = false;
}

void Motor::Stop() {
  Advance();
  running_ = false;
  automatic_ = false;
}

void Motor::Advance() {
  if (!running_) return;
  const int64_t elapsed = std::max<int64_t>(0, clock_() - start_);
  const int due = int(std::min<int64_t>(steps_, elapsed / stepMicros_));
  while (running_ && stepsDone_ < due) {
    ++stepsDone_;
    carriage_.Move(int64_t(direction_) * stepTicks_);
    if (automatic_ && direction_ < 0 && carriage_.AtHome()) running_ = false;
  }
  if (stepsDone_ >= steps_) running_ = false;  // step i ends i step times after the start
}

bool Motor::Busy() {
  Advance();
  return running_;
}

void Motor::Attach(RegisterFile& registers) {
  registers.OnWrite(5, [this, &registers](uint8_t value) {
    Control(value, registers.Latch(9), registers.Latch(14) | ((registers.Latch(15) & 0x3F) << 8));
  });
}
