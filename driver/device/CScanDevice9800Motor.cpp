// The motor of the LM9800 family: single steps and counted automatic moves
// through registers 5, 9, 14 and 15, the busy and home waits, the home search
// by single steps, the transport-lock test and the virtual-key position.
#include "CScanDevice9800.h"

#include "LogTexts.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr uint8_t kBusy = 0x80;     // register 5 read; register 5 write: step pulse
constexpr uint8_t kHome = 0x80;     // register 9 read
constexpr uint8_t kMotorOff = 0x40;
constexpr uint8_t kBackward = 0x20;
constexpr uint8_t kAutoMove = 0x10;
constexpr uint8_t kHalfStep = 0x08;
constexpr uint32_t kStepSettleMs = 3;
constexpr uint32_t kStepTimeOutMs = 500;

// A speed with bit 15 set leaves register 9 as it is.
bool SpeedGiven(int speed) { return int16_t(speed) >= 0; }

}  // namespace

void CScanDevice9800::SetMotorPos(int lines) { motorPos = int16_t(std::clamp(lines, int(INT16_MIN), int(INT16_MAX))); }

int CScanDevice9800::MotorIsBusy(int ms) {
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  WaitMs(kStepSettleMs);
  const uint32_t limit = ms < 0 ? MotorTimeoutMs() : uint32_t(ms);
  return !PollFor(limit, [&] { return !(port.CmdRead1(5) & kBusy); }) ? kBusy : 0;
}

int CScanDevice9800::MotorIsHome(int ms) {
  if (!port.Open()) return 0;  // no error code: the caller only asks
  WaitMs(1);
  const uint32_t limit = ms < 0 ? MotorTimeoutMs() : uint32_t(ms);
  uint8_t home = 0;
  bool stopped = false;
  PollFor(limit, [&] {
    home = port.CmdRead1(9) & kHome;
    stopped = !home && !(port.CmdRead1(5) & kBusy);
    return home || stopped;
  });
  // A motor that stopped short of the sensor: the sensor may trail it a little.
  if (stopped) PollFor(kStepSettleMs, [&] { return home = port.CmdRead1(9) & kHome; });
  if (home) motorPos = caps.MotorFrontHome[1];
  port.Close();
  return home;
}

int CScanDevice9800::MotorOff(int hold) {
  PortHold held(*this);
  if (!held.Held()) return 0;
  port.CmdWrite1(5, (hold ? kMotorOff : 0) | hwPga);
  return 1;
}

int CScanDevice9800::StepMotor(int lines, int half, int speed, int& done) {
  done = 0;
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  uint8_t d = uint8_t(hwPga);
  const int count = lines >= 1 ? lines : -lines;
  if (lines < 1) d |= kBackward;
  if (SpeedGiven(speed)) port.CmdWrite1(9, speed);
  if (half) d |= kHalfStep;
  bool stuck = false;
  while (done < count && !stuck) {
    port.CmdWrite1(5, d);
    port.CmdWrite1(5, d | kBusy);
    stuck = !StepDone();
    if (!stuck) ++done;
  }
  port.CmdWrite1(5, d);
  return stuck ? 0 : 1;
}

bool CScanDevice9800::StepDone() {
  WaitMs(kStepSettleMs);
  return PollFor(kStepTimeOutMs, [&] { return !(port.CmdRead1(5) & kBusy); });
}

int CScanDevice9800::MotorStep(int lines, int half, int speed) {
  int done = 0;
  return StepMotor(lines, half, speed, done);
}

int CScanDevice9800::MotorMoveAuto(int lines, int half, int speed) {
  if (std::abs(lines) > kMaxAutoSteps) return 0;  // register 15 keeps six bits
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  uint8_t c = uint8_t(kAutoMove + hwPga);
  int count = lines;
  if (lines < 1) {
    c += kBackward;
    count = -lines;
  }
  if (half) c += kHalfStep;
  if (SpeedGiven(speed)) port.CmdWrite1(9, speed);
  port.CmdWrite1(5, c & ~kAutoMove);
  port.CmdWrite1(14, count & 0xFF);
  port.CmdWrite1(15, (count >> 8) & 0x3F);
  port.CmdWrite1(5, c);
  return 1;
}

int CScanDevice9800::MotorMove(int lines, int autoMove, int half, int speed, int wait) {
  if (lines == 0) return 1;
  if (!SpeedGiven(speed)) speed = motorSpeed;
  if (half) lines = lines / 2 * 2;
  if (lines == 0) return 1;
  if (!IsScannerReady()) {
    SetError(kErrMotorNotReady);
    return 0;
  }
  if (!port.MotorIsHome(10)) {
    const int busy = wait ? MotorIsBusy(-1) : port.MotorIsBusy(10);
    if (busy) {
      SetError(kErrMotorNotReady);
      WriteLog(LogTexts::kMoveMotorBusy, 0);
      return 0;
    }
  }
  if (autoMove) {
    if (!MotorMoveAuto(lines, half, speed)) {
      SetError(kErrMotorNotReady);
      return 0;
    }
    SetMotorPos(motorPos + StepsToOpticalLines(lines, half));
  } else {
    // The position follows the steps that were made, also when one stuck.
    int done = 0;
    const int ok = StepMotor(lines, half, speed, done);
    SetMotorPos(motorPos + StepsToOpticalLines(lines > 0 ? done : -done, half));
    if (!ok) {
      SetError(kErrMotorNotReady);
      return 0;
    }
  }
  if (wait && MotorIsBusy(-1)) {
    SetError(kErrMotorNotReady);
    return 0;
  }
  return 1;
}

bool CScanDevice9800::SensorSteps(int steps) {
  if (caps.MotorDPI[1] * 2 == caps.OpticalDPI[0]) steps /= 2;
  RegisterReset();
  port.CmdWrite1(9, std::min(motorSpeed + 10, 255));  // slower near the sensor
  const bool forward = steps > 0;
  const uint8_t d = uint8_t(hwPga | (forward ? 0 : kBackward));
  bool reached = false;
  for (int count = std::abs(steps); count > 0; --count) {
    port.CmdWrite1(5, d);
    if (port.CmdRead1(9) & kHome) {
      reached = true;
      break;
    }
    port.CmdWrite1(5, d | kBusy);
    if (!StepDone()) break;
  }
  if (reached) {
    // Met moving forward, the sensor is the rear end where one is known;
    // otherwise it is the home sensor at the front.
    motorPos = forward && caps.MotorRearHome[0] ? caps.WindowBottom[0] : caps.MotorFrontHome[1];
  }
  port.CmdWrite1(5, d);
  return reached;
}

int CScanDevice9800::StepToSensor(int steps) {
  if (SensorSteps(steps)) return 1;
  SetError(kErrHomeNotReached);
  return 0;
}

int CScanDevice9800::MotorMoveToHomeSensor(int lines, int back, int) {
  if (MotorIsBusy(-1)) {
    SetError(kErrMotorNotReady);
    WriteLog(LogTexts::kHomeMotorBusy, 0);
    return 0;
  }
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  if (back) {
    // Off the sensor and back against the wall; only the last search counts.
    const int shortBack = OpticsKey(ModelKeys::HomeBkShort, 30, 70);
    const int far = std::min(std::abs(lines), shortBack + 200);
    SensorSteps(lines < 0 ? -far : far);
    const int toWall = OpticsKey(ModelKeys::HomeToWall, 60, 20);
    SensorSteps(lines < 0 ? toWall : -toWall);
  }
  return StepToSensor(lines);
}

int CScanDevice9800::IsCarriageLocked() {
  const int n = std::clamp(Model().Int(ModelKeys::HomeOverNLine, 60), 1, kMaxAutoSteps / 2);
  if (MotorIsBusy(-1)) {
    SetError(kErrMotorNotReady);
    return kCarriageUnknown;
  }
  {
    PortHold hold(*this);
    if (!hold.Held()) return kCarriageUnknown;
    RegisterReset();
  }
  if (!MotorMoveAuto(2 * n, 0, motorSpeed) || MotorIsBusy(-1)) {
    SetError(kErrMotorNotReady);
    return kCarriageUnknown;
  }
  // Still on the sensor within n steps back: the carriage did not travel.
  PortHold hold(*this);
  if (!hold.Held()) return kCarriageUnknown;
  return SensorSteps(-n) ? kCarriageLocked : kCarriageFree;
}

int CScanDevice9800::MotorMoveVKHome(int wait, int force) {
  if (!force && MotorIsVKPos()) return 1;
  if (!MotorMoveHome(0, 0, wait)) return 0;
  const int home = caps.MotorFrontHome[1];
  const int p = (Model().Int(ModelKeys::VKPos1, home) + Model().Int(ModelKeys::VKpos2, home + 70)) / 2;
  // The flag is set only for a carriage that got there: with it the key
  // poller scans the key strip without looking again, so a move the port
  // refused, or one that another program's traffic on the port cut short
  // (the carriage still on the home sensor), would leave it reading the
  // wrong line for good.
  if (!MotorMoveAuto(p - home, 0, motorSpeed)) return 0;
  SetMotorPos(p);
  if (port.MotorIsBusy(3000)) return 0;
  if (p > home && port.MotorIsHome(0)) return 0;
  return MotorSetVKPosFlag(1);
}

int CScanDevice9800::IsScannerHotVKHome() {
  if (port.MotorIsBusy(0)) return 0xFFFF;
  const int home = caps.MotorFrontHome[1];
  return port.IsScannerHotVKHome(ChipIdByte(), Model().Int(ModelKeys::VKPos1, home) - home,
                                 Model().Int(ModelKeys::VKpos2, home + 70) - home);
}
