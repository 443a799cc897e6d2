#include "CScanDevice9820.h"

#include "DeviceContract.h"

#include <algorithm>
#include <cstring>

CScanDevice9820::CScanDevice9820(const char* iniPath, ScannerPort& port, TickClock& clock)
    : CScanDevice9800(iniPath, port, clock) {
  std::memcpy(selectSeq, DeviceContract::kSelectSeq9820, sizeof selectSeq);
  std::strcpy(familySection, "TQM5301");
  port.SetTimeOutMS(2000);
  port.SetSwitchCode(selectSeq);
}

int CScanDevice9820::ReadChipId() {
  const uint8_t r10 = port.CmdRead1(10);
  chipId = int16_t(((r10 >> 2) & 0x30) | (r10 & 0x0F) | ((r10 & 0x10) ? 0x40 : 0));
  frontEnd = r10 & 0x20;  // set: LM9820, clear: WF8143
  maxCode = 63;
  caps.AdcBits = 12;
  SetSensorType(r10 >> 6);
  return 1;
}

int CScanDevice9820::ResetScanner(int hot, int force) {
  {
    PortHold hold(*this);
    if (!hold.Held()) return 0;
    const ModelIni ini = Model();
    port.CmdWrite1(16, 2);
    port.CmdWrite1(16, 0);
    port.CmdWrite1(17, 0);
    const uint8_t r22 = port.CmdRead1(22);
    port.CmdWrite1(22, (r22 & 0x3F) | ((ini.Int(ModelKeys::EPPDelay) << 6) & 0xC0));
    port.CmdWrite1(23, ini.Int(ModelKeys::FIFOfull));
    port.CmdWrite1(24, ini.Int(ModelKeys::FIFOEmpty));
  }
  return CScanDevice9800::ResetScanner(hot, force);
}

// ---- motor ----

int CScanDevice9820::MotorSetVKPosFlag(int on) { return port.MotorSetVKPosFlag(on); }

int CScanDevice9820::MotorIsVKPos() { return port.MotorIsVKPos(); }

int CScanDevice9820::MotorMoveAuto(int lines, int half, int speed) {
  if (std::abs(lines) > kMaxAutoSteps) return 0;  // register 15 keeps six bits
  return port.MotorMoveAuto(lines, half, speed, hwPga);
}

// A counted move back that the home sensor ends; with back, first a short
// move away from the sensor so that it is met on the way in.
int CScanDevice9820::MotorMoveToHomeSensor(int lines, int back, int wait) {
  if (port.MotorIsHome(10)) {
    motorPos = caps.MotorFrontHome[1];
    return 1;
  }
  const int busy = wait ? MotorIsBusy(-1) : port.MotorIsBusy(10);
  if (busy) {
    SetError(kErrMotorNotReady);
    return 0;
  }
  // The sensor stops the move, so the longest move there is will do.
  lines = std::clamp(lines, -kMaxAutoSteps, kMaxAutoSteps);
  if (back) {
    const int over = Model().Int(ModelKeys::HomeOverNLine, 0);
    MotorMoveAuto(lines > 0 ? -over : over, 0, motorSpeed);
    if (MotorIsBusy(5000)) return 0;
    MotorMoveAuto(lines, 0, -1);
  } else {
    MotorMoveAuto(lines, 0, motorSpeed);
  }
  const int home = wait ? MotorIsHome(-1) : port.MotorIsHome(10);
  if (!home) return 0;
  motorPos = caps.MotorFrontHome[1];
  return 1;
}
