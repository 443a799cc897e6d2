/*
 * The printer-port probe, the identification and configuration, the state queries and the reset of
 * this scanner family. IsScannerOn picks candidate port bases and passes each to
 * ChangeScannerComm, which tries the port modes in turn. ConnectScanner reads the chip id, looks
 * up the model name and picks the model's own INI file or the driver INI. It then calls
 * OpenScanner, which runs LoadConfig, and sizes the line buffer. Last it calls ResetScanner, which
 * programs the control registers, runs InitChip, lights the lamp and, when cold or forced, tests
 * the transport lock and seeks the home sensor.
 */
#include "CScanDevice9800.h"

#include "DeviceContract.h"
#include "AllocZeroed.h"
#include "LogTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The short probe timeout lets an empty port fail fast; IsScannerOn restores kTimeOutMs only when
// a scanner answers.
constexpr uint32_t kProbeTimeOutMs = 50;
constexpr uint32_t kTimeOutMs = 2000;
constexpr size_t kModelNameChars = 20;

// The model whose bridge is shared with a printer: the USB protocol checks the printer first.
const char kPrinterSharingModel[] = "RZ41K-N";

// The directory of an INI path, with its backslash; without one, its first two characters.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  // For example "C:\drv\zqdrv.ini" gives "C:\drv\", while "zqdrv.ini" gives "zq".
  return slash == std::string::npos ? path.substr(0, 2) : path.substr(0, slash + 1);
}

}  // namespace

CScanDevice9800::CScanDevice9800(const char* iniPath, ScannerPort& port, TickClock& clock)
    : CScanDevice(iniPath, port, clock) {
  std::memcpy(selectSeq, DeviceContract::kSelectSeq9800, sizeof selectSeq);
  std::strcpy(familySection, "KV07");
  port.SetTimeOutMS(kTimeOutMs);
  port.SetSwitchCode(selectSeq);
}

void CScanDevice9800::Reserved57() {}

// ---- port probe and connection modes ----

int CScanDevice9800::IsScannerOn(int mode, int base) {
  port.SetTimeOutMS(kProbeTimeOutMs);
  bool found = false;
  if (base == 0) {
    port.SetBase(0x378);
    // With no base given, 0x378 is tried with USB allowed, then 0x278 without USB, then 0x3BC in
    // LPT mode only.
    found = ChangeScannerComm(mode, 1);
    if (!found) {
      port.SetBase(0x278);
      found = ChangeScannerComm(mode, 0);
    }
    if (!found) {
      port.SetBase(0x3BC);
      found = ChangeScannerComm(kCommLpt, 0);
    }
  } else if (base == 0x378 || base == 0x278) {
    port.SetBase(base);
    found = ChangeScannerComm(mode, 1);
  } else {
    port.SetBase(0x3BC);  // the third port is only probed in LPT mode
    found = ChangeScannerComm(kCommLpt, 1);
  }
  if (found) {
    port.SetTimeOutMS(kTimeOutMs);
    return 1;
  }
  // On failure the port keeps the probe timeout and the last base tried.
  SetError(kErrNoScanner);
  WriteLog(LogTexts::kNoScanner, 0);
  return 0;
}

int CScanDevice9800::ChangeScannerComm(int mode, int allowUsb) {
  for (int portMode : PortModesOf(mode).modes) {
    // The mode list ends at its first negative entry.
    if (portMode < 0) break;
    if (portMode == kPortModeUsbBridge && !allowUsb) continue;
    port.SetMode(portMode);
    if (port.IsScannerOn()) return 1;
  }
  return 0;
}

int CScanDevice9800::GetConnectionMode() { return CommModeOfPortMode(port.GetMode()); }

int CScanDevice9800::GetConnectionBase() { return port.GetBase(); }

// ---- identification and configuration ----

void CScanDevice9800::SetSensorType(int type) {
  // The index is two bits wide, so all four entries are reachable; the CIS type 2 has no line
  // offset between colours.
  static const int16_t kLineDiff[4] = {4, 8, 0, 8};
  sensorType = int16_t(type & 3);
  isCis = sensorType == 2;
  caps.RGBLineDiff = kLineDiff[sensorType];
}

int CScanDevice9800::ReadChipId() {
  const uint8_t r5 = port.CmdRead1(5);
  const uint8_t r10 = port.CmdRead1(10);
  // Bits 1 to 3 of register 5 become bits 4 to 6. For example r5 = 0x0A and r10 = 0x03 give 0x53,
  // front end 0 (bit 3 is set) and sensor type 1.
  chipId = int16_t(((r5 & 0x0E) << 3) | (r10 & 0x0F));
  frontEnd = (r5 & 0x08) ? 0 : 1;
  maxCode = 15;
  caps.AdcBits = 8;
  SetSensorType(r5 >> 1);
  return 1;
}

int CScanDevice9800::ConnectScanner(int force) {
  {
    PortHold hold(*this);
    if (!hold.Held()) return 0;
    ReadChipId();
    const uint8_t r2 = port.CmdRead1(2);
    // When the low seven bits of register 2 do not echo the chip id, ChipIdByte() supplies the
    // value instead.
    caps.IdRegister = (r2 & 0x7F) == chipId ? r2 : ChipIdByte();
  }

  // The model: chip id -> name in the family section of zqdrv.ini.
  const std::string name =
      ModelIni(driverIni, familySection).Text(std::to_string(chipId).c_str(), "", kModelNameChars);
  std::memset(caps.ModelName, 0, sizeof caps.ModelName);
  std::memcpy(caps.ModelName, name.data(), std::min(name.size(), kModelNameChars));
  // The printer check is set even for an unknown model, before the empty-name return.
  port.SetPrinterCheck(name == kPrinterSharingModel);
  if (name.empty()) {
    WriteLog(LogTexts::kNotInList, 0);
    return 0;
  }

  // The model's own INI file takes over when its model section says so.
  const std::string modelIni = DirectoryOf(driverIni) + caps.ModelName + ".ini";
  caps.ScannerType = int16_t(ModelIni(modelIni, caps.ModelName).Int(ModelKeys::ScannerType));
  // A ScannerType of -1 from the model file keeps the driver INI.
  SetIniFile(caps.ScannerType != -1 ? modelIni : driverIni);

  if (!OpenScanner()) return 0;

  const int wPixel = Model().Int(ModelKeys::OpticalWPixel, caps.WindowRight[0]);
  // For example force 0, bottom 3000, line offset 8, both DPIs 600 and wPixel 5100 give 3016 +
  // 20400 + 30 = 23446 bytes, with the table at 5110.
  const long long bytes =
      (long long)(force + caps.WindowBottom[0] + 2 * caps.RGBLineDiff) * caps.MotorDPI[0] / caps.OpticalDPI[0] +
      4LL * wPixel + 30;
  const long long tableStart = force + wPixel + 10;
  if (bytes <= 0 || tableStart < 0 || tableStart >= bytes || !AllocZeroed(lineBuffer, size_t(bytes))) {
    lineBuffer.clear();
    SetError(kErrNoMemory);
    return 0;
  }
  lineTable = size_t(tableStart);
  return ResetScanner(IsScannerHot(), force);
}

int CScanDevice9800::OpenScanner() {
  if (!LoadConfig()) return 0;
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  const uint8_t r10 = port.CmdRead1(10);
  const uint8_t r9 = port.CmdRead1(9);
  std::memset(caps.FamilyName, 0, sizeof caps.FamilyName);
  std::strcpy(caps.FamilyName, familySection);
  // This overwrites the INI ScannerType that ConnectScanner used to choose the file.
  caps.ScannerType = (r10 >> 4) & 1;
  // For example bit 6 set at 300 dpi gives 0x20000 - 0x4400 = 0x1BC00.
  caps.FIFOsize = ((r9 & 0x40) ? 0x20000 : 0x10000) - (caps.OpticalDPI[0] == 300 ? 0x4400 : 0x8700);
  return 1;
}

int CScanDevice9800::LoadConfig() {
  using namespace ModelKeys;
  if (!CScanDevice::LoadConfig()) return 0;
  const ModelIni ini = Model();
  // A home position measured on the strip replaces the configured one while the lamp is warm.
  if (IsScannerHot() && ini.Int(LERnline)) {
    // The configured front home moves to the rear slot before the measured one replaces it.
    caps.MotorRearHome[1] = caps.MotorFrontHome[1];
    caps.MotorFrontHome[1] = int16_t(-ini.Int(LERhomepos));
  }
  const int lineDiff = ini.Int(RGBLineDiff);
  if (lineDiff != -1) caps.RGBLineDiff = int16_t(lineDiff);
  waitNByte = int16_t(ini.Int(WaitNByte));
  caps.PortBase = int16_t(port.GetBase());
  caps.DmaChannel = int16_t(port.GetDMAChannel());
  int16_t speed[2] = {};
  ini.Numbers(MotorMaxSpeed, speed, 2);
  motorSpeed = uint8_t(frontEnd ? speed[1] : speed[0]);
  return 1;
}

int CScanDevice9800::CalcExpTime(int value, int flag) {
  // For example value 10 gives 672 with the flag; without it, 3136 at 300 dpi.
  if (flag) return (value + 32) * 16;
  return value * 32 + (caps.OpticalDPI[0] == 300 ? 2816 : 5632);
}

// ---- state of the scanner ----

int CScanDevice9800::IsScannerReady() { return port.IsScannerReady(ChipIdByte()); }

int CScanDevice9800::IsScannerHotAndHome() { return port.IsScannerHotAndHome(ChipIdByte()); }

int CScanDevice9800::IsButtonPushed(int key) { return port.IsButtonPushed(key); }

int CScanDevice9800::IsScannerHot() {
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  const uint8_t r2 = port.CmdRead1(2);
  // A mismatched id counts as cold and leaves IdRegister unchanged; bit 7 marks a warm lamp.
  if ((r2 & 0x7F) != chipId) return 0;
  caps.IdRegister = r2;
  return (r2 & 0x80) ? 1 : 0;
}

int CScanDevice9800::SetLamp(int on) {
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  const uint8_t value = on ? caps.IdRegister : 0;
  port.CmdWrite1(2, value);
  // Success needs the read-back to match the value written.
  return port.CmdRead1(2) == value ? 1 : 0;
}

int CScanDevice9800::CisLEDon(int red, int green, int blue) {
  PortHold hold(*this);
  if (!hold.Held()) return 0;
  // Each colour is a separate write to register 3, and none is cleared here.
  if (red) port.CmdWrite1(3, 0x40);
  if (green) port.CmdWrite1(3, 0x20);
  if (blue) port.CmdWrite1(3, 0x10);
  return 1;
}

// ---- reset ----

int CScanDevice9800::ResetScanner(int hot, int force) {
  using namespace ModelKeys;
  {
    PortHold hold(*this);
    if (!hold.Held()) return 0;
    if (!hot) {
      port.CmdWrite1(3, 0);
      // When the lamp will be warm; the calibration waits for it.
      char text[16];
      // An absolute tick is stored, with a negative warm-up counting as 0: Now 100000 and 30
      // seconds give "130000".
      std::snprintf(text, sizeof text, "%lu", (unsigned long)(clock.Now() + uint32_t(std::max<int>(0, caps.WarmUpTime)) * 1000u));
      Model().Write(tmmax, text);
    }
    port.CmdWrite1(4, 0x20);
    port.CmdWrite1(4, 0);
    port.CmdWrite1(5, hwPga ? 0x41 : 0x40);
    port.CmdWrite1(9, motorSpeed);
    for (int reg : {10, 11, 12, 14, 15}) port.CmdWrite1(reg, 0);
  }
  // InitChip runs after the hold is released, since InitLM9800 takes its own.
  if (!InitChip(hot, 0)) return 0;
  SetLamp(1);

  if (!hot || force) {
    int lock = kCarriageFree;
    if (Model().Int(CheckLock)) {
      lock = IsCarriageLocked();
      if (lock == kCarriageLocked) SetError(kErrCarriageLocked);
      // A test that could not run proves nothing: the switch stays set.
      if (lock == kCarriageFree) Model().Write(CheckLock.name, "0");
    }
    bool failed = lock != kCarriageFree;
    if (!failed) {
      // For example home 100, bottom 3000 and 600 dpi give -5300, a search backwards.
      const int distance = caps.MotorFrontHome[1] - caps.WindowBottom[0] - 4 * caps.OpticalDPI[0];
      failed = !MotorMoveToHomeSensor(distance, !hot, 1);
      if (failed) SetError(kErrHomeNotReached);
    }
    if (failed) {
      // With IdRegister zeroed, SetLamp(1) writes 0 to register 2.
      caps.IdRegister = 0;
      SetLamp(1);
      return 0;
    }
  }
  if (!hot) Model().Write(BlackCalib.name, "0");
  return 1;
}

// ---- calibration steps of the line acquisition ----

