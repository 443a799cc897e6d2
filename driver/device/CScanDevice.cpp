/*
 * Gives the scanner object its base behaviour. The constructor stores the INI path, copies it into
 * the capability record when it fits, and starts a fresh log when logging is enabled. Each virtual
 * operation gets a fixed default, a constant or a field value, for derived classes to override. A
 * shared log counter, port opening with error reporting, a port hold released on destruction, a
 * busy wait on the clock, a register reset and motor timeout and step conversions complete the
 * family's helpers.
 */
#include "CScanDevice.h"

#include "LogTexts.h"

#include <algorithm>
#include <cstdio>

// One counter numbers log entries for every object; a reset sets it back to 0.
int32_t CScanDevice::logLine = 0;

namespace {

// The INI path with its extension replaced by ".log".
std::string LogFileOf(const std::string& iniPath) {
  const size_t slash = iniPath.find_last_of("\\/");
  const size_t dot = iniPath.rfind('.');
  // A dot only counts as an extension if it comes after the last separator. For "a.b/zqdrv" the
  // result is "a.b/zqdrv.log", and for "a/zqdrv.ini" it is "a/zqdrv.log".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? iniPath.substr(0, dot) : iniPath) + ".log";
}

}  // namespace

CScanDevice::CScanDevice(const char* iniPath, ScannerPort& port, TickClock& clock) : port(port), clock(clock) {
  driverIni = iniPath ? iniPath : "";
  SetIniFile(driverIni);
  // The log is emptied here only when CanLogFile is set in section Control.
  if (CanScanner(kCanLogFile)) WriteLog(nullptr, 1);
}

CScanDevice::~CScanDevice() = default;

int16_t CScanDevice::TakeErrCode() {
  const int16_t code = errCode;
  // Clearing the word means a later read sees only errors raised after this call.
  errCode = kErrNone;
  return code;
}

void CScanDevice::SetIniFile(const std::string& path) {
  iniFile = path;
  // A path that does not fit the record is kept out of it rather than cut:
  // a cut path would name another file.
  const bool fits = path.size() < sizeof caps.IniPath;
  // The record is zeroed before the copy, and fits uses < rather than <=, so a copied path always
  // keeps a terminating zero.
  std::fill(std::begin(caps.IniPath), std::end(caps.IniPath), '\0');
  if (fits) std::copy(path.begin(), path.end(), caps.IniPath);
}

// ---- defaults of the base class ----

int CScanDevice::ResetScanner(int, int) { return 1; }
int CScanDevice::ChangeScannerComm(int, int) { return 1; }
int CScanDevice::GetConnectionMode() { return -1; }
int CScanDevice::GetConnectionBase() { return 0; }
int CScanDevice::ConnectScanner(int) { return 1; }
int CScanDevice::OpenScanner() { return LoadConfig(); }

int CScanDevice::CanScanner(int id) {
  const char* key = ModelKeys::CapabilityKey(id);
  if (!key) return 0;
  // Ids from kCanLogFile upward read section Control; lower ids read the model section. An id with
  // no key gives 0.
  return (id >= kCanLogFile ? Control() : Model()).Int(key, 0);
}

int CScanDevice::CalcExpTime(int value, int) { return value; }
int CScanDevice::GetPreviewExp() { return caps.CalibExposure[0]; }
int CScanDevice::IsScannerOn(int, int) { return 0; }
int CScanDevice::IsScannerReady() { return 0; }
int CScanDevice::IsScannerHot() { return 0; }
int CScanDevice::IsScannerHotAndHome() { return 0; }
int CScanDevice::IsScannerHotVKHome() { return 0; }
int CScanDevice::IsCarriageLocked() { return kCarriageLocked; }
int CScanDevice::IsButtonPushed(int) { return 0; }
int CScanDevice::IsTQM5302() { return port.IsTQM5302(); }
int CScanDevice::GetAttachment(int16_t*) { return 0; }
int CScanDevice::ADFIsPaperReady(int16_t*, int16_t*) { return 1; }
int CScanDevice::ADFLoadPage() { return 1; }
int CScanDevice::ADFFeedLine(int) { return 1; }
int CScanDevice::ADFFeedOutPage() { return 1; }
int CScanDevice::MotorIsBusy(int) { return 1; }
int CScanDevice::MotorOff(int) { return 1; }
int CScanDevice::MotorMoveVKHome(int, int) { return 0; }
int CScanDevice::MotorMove(int, int, int, int, int) { return 1; }
int CScanDevice::MotorIsHome(int) { return 0; }
int CScanDevice::MotorAutoLER() { return 1; }
int CScanDevice::MotorSetVKPosFlag(int) { return 0; }
int CScanDevice::MotorIsVKPos() { return 0; }
int CScanDevice::DownLoadGamma(int, int) { return 1; }
int CScanDevice::Calibrate(const int16_t*, int, int) { return 1; }
int CScanDevice::CisLEDon(int, int, int) { return 1; }
int CScanDevice::SelfTest() { return 1; }
int CScanDevice::XFerTest(int, int, int, const int16_t*, int) { return 1; }
int CScanDevice::FIFOTest(int, int, int) { return 1; }
int CScanDevice::WaveTest(uint8_t*, const ScanParamBlock*, int) { return 0; }
int CScanDevice::KeyWaveTest(uint8_t*, const ScanParamBlock*, int) { return 0; }
void CScanDevice::PreWaveTest(int, const ScanParamBlock*) {}
void CScanDevice::EndWaveTest() {}
int CScanDevice::MotorMoveToHomeSensor(int, int, int) { return 1; }
int CScanDevice::GetRGBLineDiff(int) { return caps.RGBLineDiff; }
void CScanDevice::Reserved49() {}
int CScanDevice::SetLamp(int) { return 1; }
int CScanDevice::StartScan(int, int, int) { return 1; }
int CScanDevice::ReadLines(uint8_t*, int, int) { return 0; }
int CScanDevice::StopScan() { return 1; }
int CScanDevice::GetLineOrder() { return lineOrder; }
int CScanDevice::PrepareScan(int, int) { return 1; }

// ---- the log ----

void CScanDevice::WriteLog(const char* text, int reset) {
  if (!CanScanner(kCanLogFile)) return;
  const std::string path = LogFileOf(iniFile);
  if (reset) {
    // Opening with "wb" creates or empties the file, and entry numbering restarts at 0.
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) std::fclose(file);
    logLine = 0;
    return;
  }
  // Opening with "r+b" fails when no log exists, so nothing is written until a reset has created
  // one.
  std::FILE* file = std::fopen(path.c_str(), "r+b");  // an existing log only
  if (!file) return;
  std::fseek(file, 0, SEEK_END);
  std::fprintf(file, "LOG %i =====\r\n%s\r\n", int(logLine), text ? text : "");
  std::fclose(file);
  ++logLine;
}

// ---- helpers of the family ----

bool CScanDevice::OpenPort() {
  if (port.Open()) return true;
  // Only a busy port gets its own code; every other open failure is reported as no scanner.
  const bool busy = port.GetErrCode() == kErrPortBusy;
  SetError(busy ? kErrPortBusy : kErrNoScanner);
  WriteLog(busy ? LogTexts::kPortBusy : LogTexts::kOpenFailed, 0);
  return false;
}

// held_ records whether the open succeeded, so the destructor closes only a port this hold
// actually opened.
CScanDevice::PortHold::PortHold(CScanDevice& device) : device_(device), held_(device.OpenPort()) {}

CScanDevice::PortHold::~PortHold() {
  if (held_) device_.port.Close();
}

void CScanDevice::WaitMs(uint32_t ms) {
  const uint32_t start = clock.Now();
  // Unsigned subtraction keeps the elapsed time correct across a wrap of the clock.
  while (clock.Now() - start < ms) {
  }
}

void CScanDevice::RegisterReset() {
  port.CmdWrite1(3, 0);
  port.CmdWrite1(4, 0x20);
  port.CmdWrite1(4, 0);
  port.CmdWrite1(5, hwPga ? 0x41 : 0x40);
}

int CScanDevice::OpticsKey(const char* key, int at300, int otherwise) {
  return Model().Int(key, caps.OpticalDPI[0] == 300 ? at300 : otherwise);
}

int CScanDevice::MotorTimeoutMs() {
  const int dpi = caps.OpticalDPI[0];
  // The fallback is in seconds: WindowBottom 3500 at 300 dpi gives 3500/300 × 15 × 0.0869565 ≈
  // 15.2, truncated to 15. A dpi of 0 gives 0.
  const int fallback =
      dpi > 0 ? int(double(caps.WindowBottom[0]) / dpi * (dpi == 300 ? 15 : 45) * 0.08695652173913043) : 0;
  // The INI value or the fallback is limited to 0 through one day, then converted to milliseconds.
  const int seconds = std::clamp(Model().Int(ModelKeys::MotorTmout, fallback), 0, 24 * 3600);
  return seconds * 1000;
}

int CScanDevice::StepsToOpticalLines(int lines, int half) const {
  // For half steps the count is halved when the motor dpi is twice the optical one, so 100 becomes
  // 50. For full steps it is doubled when twice the second motor dpi equals the optical one.
  if (half) return caps.MotorDPI[0] == 2 * caps.OpticalDPI[0] ? lines / 2 : lines;
  return caps.MotorDPI[1] * 2 == caps.OpticalDPI[0] ? lines * 2 : lines;
}
