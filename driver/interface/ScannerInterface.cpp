/*
 * Holds one CScanDevice9820 in g_driverState and exposes it through SH_ C functions. CreateScanner
 * builds the device from the zqdrv.ini path beside the driver module and checks that the scanner
 * is on; SH_ConnectScanner2 then connects it and sets the connected flag. Nearly every other
 * function reaches the device only through Connected() and returns 0, -1 or its default without a
 * connection. When a connect fails, the device is deleted but its error code is kept for
 * SH_GetErrCode. SH_GetCaps gives the device's capabilities or, while unconnected, a lazily built
 * default set, and the last calibration exposure is kept for SH_CalibNimbo.
 */
#include "ScannerInterface.h"

#include "CDib.h"
#include "CScanDevice9820.h"
#include "DriverState.h"
#include "PortCommands.h"
#include "ScPortCommands.h"
#include "ScanParamDefaults.h"
#include "TickClock.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

DriverState g_driverState;

namespace {

// The size of the ini path buffers; callers of SH_GetDrviniFname must supply at least this many
// chars.
constexpr int kDrvIniChars = 260;
const char kDrvIniName[] = "zqdrv.ini";

// The reason of the last failed connect, kept after its object is deleted.
// Every connect and every new object start without one, so that a failure
// that names no reason never reports that of an older one.
int16_t g_connectError = 0;

// A device that has been created but not connected counts as absent here, so the forwarders ignore
// it.
CScanDevice9820* Connected() { return g_driverState.connected ? g_driverState.device : nullptr; }

// Clearing the connected flag along with the pointer keeps Connected() from returning a deleted
// device.
void DeleteDevice() {
  delete g_driverState.device;
  g_driverState.device = nullptr;
  g_driverState.connected = 0;
}

// The device's error is copied only when it is nonzero, so a failure without a code leaves
// g_connectError as it was reset at the start of the connect.
void DeleteFailedDevice() {
  if (g_driverState.device && g_driverState.device->ErrCode() != kErrNone) {
    g_connectError = g_driverState.device->ErrCode();
  }
  DeleteDevice();
}

int CreateScanner(int mode, int base) {
  g_connectError = 0;
  char path[kDrvIniChars];
  // An empty path stops creation before the existing device is touched.
  SH_GetDrviniFname(path);
  if (!*path) return 0;
  DeleteDevice();
  // A new device starts with no recorded calibration exposure, so SH_CalibNimbo cannot match an
  // older device's calibration.
  std::fill(std::begin(g_driverState.lastCalibExposure), std::end(g_driverState.lastCalibExposure), 0);
  g_driverState.device = new (std::nothrow) CScanDevice9820(path, ScPortCommands(), SystemTicks());
  // When allocation fails, g_connectError stays 0, so SH_GetErrCode reports kErrNoScanner.
  if (!g_driverState.device) return 0;
  // On success the device stays unconnected; only SH_ConnectScanner2 sets the connected flag.
  if (g_driverState.device->IsScannerOn(mode, base)) return 1;
  DeleteFailedDevice();
  return 0;
}

// The scan start of the scanner object with a temporary bitmap; its format
// into header and lineBytes.
int StartScanInfo(ScanParamBlock* block, BmpInfoHeader* header, int32_t* lineBytes, int32_t* bottomUp) {
  // The bitmap lives only long enough to give its header. Callers must have checked Connected()
  // first.
  CDib bitmap;
  if (!Connected()->ScanInit(block, &bitmap, bottomUp)) return 0;
  bitmap.GetInfoHeader(header);
  *lineBytes = ScanLineBytes(header->biWidth, header->biBitCount);
  return 1;
}

}  // namespace

// Example: "C:\drv\x.dll" has a 7-char directory including its backslash and becomes
// "C:\drv\zqdrv.ini". With no backslash, or when the result would exceed kDrvIniChars including
// its terminator, out stays "".
void MakeDrvIniPath(const char* modulePath, char* out) {
  out[0] = '\0';
  const char* cut = modulePath ? std::strrchr(modulePath, '\\') : nullptr;
  if (!cut) return;
  const size_t directory = size_t(cut - modulePath) + 1;
  if (directory + sizeof kDrvIniName > size_t(kDrvIniChars)) return;
  std::memcpy(out, modulePath, directory);
  std::memcpy(out + directory, kDrvIniName, sizeof kDrvIniName);
}

// The device pointer is only nulled here, not deleted.
int InitScannerInterface(HMODULE module) {
  g_driverState.moduleHandle = module;
  g_driverState.device = nullptr;
  g_driverState.defaultCaps = nullptr;
  return 1;
}

void ClearDriverState() {
  DeleteDevice();
  delete g_driverState.defaultCaps;
  g_driverState.defaultCaps = nullptr;
}

// ---- connecting ----

extern "C" int SH_ConnectScanner2(int mode, int base, int force) {
  // A connected device is first switched to the new mode; if the switch fails, it is deleted and
  // rebuilt. A device left unconnected is always rebuilt.
  g_connectError = 0;
  if (g_driverState.connected && !g_driverState.device->ChangeScannerComm(mode, 1)) DeleteDevice();
  if (!g_driverState.connected) DeleteDevice();
  if (!g_driverState.device && !CreateScanner(mode, base)) return 0;
  const int result = g_driverState.device->ConnectScanner(force);
  g_driverState.connected = result ? 1 : 0;
  // A refused connect deletes the device but keeps its error code for SH_GetErrCode.
  if (!result) DeleteFailedDevice();
  return result;
}

extern "C" int SH_ConnectScanner(int mode, int force) { return SH_ConnectScanner2(mode, 0, force); }

// First retries with the existing device's own mode and base, then falls back to mode 0 and base
// 0, which may rebuild the device.
extern "C" int SH_ConnectScannerAuto(void) {
  if (CScanDevice9820* device = g_driverState.device) {
    if (SH_ConnectScanner2(device->GetConnectionMode(), device->GetConnectionBase(), 1)) return 1;
  }
  return SH_ConnectScanner2(0, 0, 1);
}

// When the existing device reports off, or there is none, CreateScanner replaces it, so a
// connection is lost by a failed check.
extern "C" int SH_IsScannerOn(void) {
  if (CScanDevice9820* device = g_driverState.device) {
    if (device->IsScannerOn(device->GetConnectionMode(), device->GetConnectionBase())) return 1;
  }
  return CreateScanner(0, 0);
}

// Without a device, the kept connect error is reported once and then cleared; kErrNoScanner is
// reported when none is kept.
extern "C" int16_t SH_GetErrCode(void) {
  if (!g_driverState.device) {
    const int16_t code = g_connectError ? g_connectError : int16_t(kErrNoScanner);
    g_connectError = 0;
    return code;
  }
  return g_driverState.device->TakeErrCode();
}

extern "C" ScannerCaps* SH_GetCaps(void) {
  // Once connected, the default caps are freed and the device's own caps are returned.
  if (CScanDevice9820* device = Connected()) {
    delete g_driverState.defaultCaps;
    g_driverState.defaultCaps = nullptr;
    return const_cast<ScannerCaps*>(&device->Caps());
  }
  if (!g_driverState.defaultCaps) {
    // The defaults are built once and reused until a connection or ClearDriverState; the result is
    // null if allocation fails.
    g_driverState.defaultCaps = new (std::nothrow) ScannerCaps;
    if (g_driverState.defaultCaps) FillDefaultCaps(*g_driverState.defaultCaps);
  }
  return g_driverState.defaultCaps;
}

extern "C" void SH_GetDrviniFname(char* buffer) {
  if (!buffer) return;
  char module[kDrvIniChars + 1] = {};
  const DWORD length = GetModuleFileNameA(g_driverState.moduleHandle, module, sizeof module);
  // A module path of 260 chars or more, or a failed lookup, gives "".
  if (length == 0 || length >= sizeof module - 1) {
    buffer[0] = '\0';
    return;
  }
  MakeDrvIniPath(module, buffer);
}

// ---- forwarded operations ----

extern "C" void SH_Beep(DWORD frequency, DWORD duration) { SC_Beep(frequency, duration); }

// The forwarders from here on act only on a connected device and return 0 without one, unless
// another value is noted.
extern "C" int SH_ChangeScannerComm(int mode) {
  CScanDevice9820* device = Connected();
  return device ? device->ChangeScannerComm(mode, 1) : 0;
}

// -1 when unconnected.
extern "C" int16_t SH_GetConnectionMode(void) {
  CScanDevice9820* device = Connected();
  return device ? int16_t(device->GetConnectionMode()) : -1;
}

extern "C" uint16_t SH_GetConnectionBase(void) {
  CScanDevice9820* device = Connected();
  return device ? uint16_t(device->GetConnectionBase()) : 0;
}

extern "C" int SH_ResetScanner(int hot) {
  CScanDevice9820* device = Connected();
  return device ? device->ResetScanner(hot, 1) : 0;
}

extern "C" int SH_GetScannerCaps(void* buffer) {
  const ScannerCaps* caps = SH_GetCaps();
  if (!buffer || !caps) return 0;
  std::memcpy(buffer, caps, sizeof(ScannerCaps));
  return 1;
}

extern "C" int SH_GetScannerCap(const char* key, int defaultValue) {
  CScanDevice9820* device = Connected();
  if (!device || !key) return defaultValue;
  // Reads an integer key from the model's section of the device's ini file. The default passes
  // through int16_t, so a default outside its range wraps.
  return int(GetPrivateProfileIntA(device->Caps().ModelName, key, int16_t(defaultValue),
                                   device->IniFile().c_str()));
}

extern "C" int SH_CanScanner(int id) {
  CScanDevice9820* device = Connected();
  return device ? device->CanScanner(id) : 0;
}

extern "C" int SH_CalcExpTime(int value, int flag) {
  CScanDevice9820* device = Connected();
  // Without a device the value is returned unchanged.
  return device ? device->CalcExpTime(value, flag) : value;
}

extern "C" int16_t SH_GetPreviewExp(void) {
  CScanDevice9820* device = Connected();
  return device ? int16_t(device->GetPreviewExp()) : 0;
}

extern "C" int SH_IsScannerHot(void) {
  CScanDevice9820* device = Connected();
  return device ? device->IsScannerHot() : 0;
}

extern "C" int SH_IsScannerReady(void) {
  CScanDevice9820* device = Connected();
  return device ? device->IsScannerReady() : 0;
}

extern "C" int16_t SH_IsButtonPushed(int key) {
  CScanDevice9820* device = Connected();
  return device ? int16_t(device->IsButtonPushed(key)) : 0;
}

extern "C" int SH_IsTQM5302(void) {
  CScanDevice9820* device = Connected();
  return device ? device->IsTQM5302() : 0;
}

extern "C" int16_t SH_GetAttachment(int16_t* list) {
  CScanDevice9820* device = Connected();
  return device ? int16_t(device->GetAttachment(list)) : 0;
}

extern "C" int16_t SH_IsScannerHotAndHome(void) {
  CScanDevice9820* device = Connected();
  return device ? int16_t(device->IsScannerHotAndHome()) : 0;
}

extern "C" int16_t SH_IsScannerHotVKHome(void) {
  CScanDevice9820* device = Connected();
  return device ? int16_t(device->IsScannerHotVKHome()) : 0;
}

extern "C" int SH_ADFIsPaperReady(int16_t* a, int16_t* b) {
  CScanDevice9820* device = Connected();
  return device ? device->ADFIsPaperReady(a, b) : 0;
}

extern "C" int SH_ADFLoadPage(void) {
  CScanDevice9820* device = Connected();
  return device ? device->ADFLoadPage() : 0;
}

extern "C" int SH_ADFFeedLine(int lines) {
  CScanDevice9820* device = Connected();
  return device ? device->ADFFeedLine(lines) : 0;
}

extern "C" int SH_ADFFeedOutPage(void) {
  CScanDevice9820* device = Connected();
  return device ? device->ADFFeedOutPage() : 0;
}

// ---- scan parameters and scans ----

extern "C" int SH_GetDefaultScanParam(int16_t* out, ScanParamBlock* block) {
  // out is always zeroed. Without a connection the defaults come from the default caps.
  if (out) *out = 0;
  const ScannerCaps* caps = SH_GetCaps();
  if (!caps || !block) return 0;
  return FillDefaultScanParam(*caps, *block);
}

extern "C" int SH_GetSafeScanParam(ScanParamBlock* block) {
  CScanDevice9820* device = Connected();
  // Clamping needs the connected device's own caps.
  return device && block ? ClampScanParam(device->Caps(), *block) : 0;
}

extern "C" int SH_ScanInit(ScanParamBlock* block, BmpInfoHeader* header, int32_t* lineBytes, int32_t* bottomUp) {
  if (!Connected() || !block || !header || !lineBytes || !bottomUp) return 0;
  return StartScanInfo(block, header, lineBytes, bottomUp);
}

extern "C" int SH_CalcScanInfo(ScanParamBlock* block, BmpInfoHeader* header, int32_t* lineBytes) {
  CScanDevice9820* device = Connected();
  // Starts a scan only to learn its format, then frees the device's scan buffer. The outputs are
  // written only on success.
  if (!device || !block || !header || !lineBytes) return 0;
  BmpInfoHeader info{};
  int32_t bytes = 0;
  int32_t bottomUp = 0;
  const int result = StartScanInfo(block, &info, &bytes, &bottomUp);
  device->FreeScanBuffer();
  if (!result) return 0;
  *header = info;
  *lineBytes = bytes;
  return 1;
}

extern "C" int SH_SetScanQuality(int quality) {
  CScanDevice9820* device = Connected();
  if (!device) return 0;
  // USB connections always get quality 0.
  device->SetQuality(int16_t(SH_GetConnectionMode() == kCommUsb ? 0 : quality));
  return 1;
}

extern "C" int16_t SH_Scan(uint8_t* buffer, int16_t lines) {
  CScanDevice9820* device = Connected();
  return device && buffer ? int16_t(device->ScanImgBlock(buffer, lines)) : 0;
}

// A missing device also counts as a failed scan.
bool ScannerScanFailed() {
  CScanDevice9820* device = Connected();
  return !device || device->ScanFailed();
}

extern "C" int SH_ScanEnd(void) {
  CScanDevice9820* device = Connected();
  return device ? device->ScanEnd() : 0;
}

// The shading calibration may be skipped only when the model asks for it
// (CalibNimbo negative) and the exposure is that of the last calibration.
extern "C" int SH_CalibNimbo(const int16_t* exposure, int) {
  CScanDevice9820* device = Connected();
  if (!device || !exposure) return 0;
  // A CalibNimbo value of 0 or more means the calibration is never skipped.
  if (SH_GetScannerCap("CalibNimbo", 0) >= 0) return 0;
  // All four exposure values must match the last ones given to SH_Calibrate.
  return std::equal(exposure, exposure + 4, g_driverState.lastCalibExposure) ? 1 : 0;
}

extern "C" int SH_Calibrate(const int16_t* exposure, int source, int chipOnly) {
  CScanDevice9820* device = Connected();
  if (!device || !exposure) return 0;
  // The exposure is recorded before the device calibrates.
  std::copy(exposure, exposure + 4, g_driverState.lastCalibExposure);
  return device->Calibrate(exposure, source, chipOnly);
}

extern "C" int SH_WriteLogFile(const char* text, int reset) {
  CScanDevice9820* device = Connected();
  if (!device) return 0;
  // A null text is written as an empty string.
  device->WriteLog(text ? text : "", reset);
  return 1;
}

extern "C" const char* SH_GetInitFname(void) {
  CScanDevice9820* device = Connected();
  return device ? device->IniFile().c_str() : nullptr;
}

extern "C" const char* SH_GetInitKey(void) {
  CScanDevice9820* device = Connected();
  return device ? device->Caps().ModelName : nullptr;
}

extern "C" int16_t SH_GetModelID(void) {
  CScanDevice9820* device = Connected();
  // -1 when unconnected.
  return device ? device->ChipId() : -1;
}

// ---- motor ----

extern "C" int16_t SH_MotorGetPos(void) {
  CScanDevice9820* device = Connected();
  return device ? device->MotorPos() : 0;
}

extern "C" int SH_MotorOff(int hold) {
  CScanDevice9820* device = Connected();
  return device ? device->MotorOff(hold) : 0;
}

extern "C" int SH_MotorMoveHome(int ignored, int wait) {
  CScanDevice9820* device = Connected();
  // The first argument is passed through, and 1 is always given as the second device argument.
  return device ? device->MotorMoveHome(ignored, 1, wait) : 0;
}

extern "C" int SH_MotorMoveVKHome(int wait, int force) {
  CScanDevice9820* device = Connected();
  return device ? device->MotorMoveVKHome(wait, force) : 0;
}

extern "C" int SH_MotorMoveTo(int position, int autoMove, int half, int speed, int wait) {
  CScanDevice9820* device = Connected();
  return device ? device->MotorMoveTo(position, autoMove, half, speed, wait) : 0;
}

extern "C" int SH_MotorMove(int lines, int autoMove, int half, int speed, int wait) {
  CScanDevice9820* device = Connected();
  return device ? device->MotorMove(lines, autoMove, half, speed, wait) : 0;
}

extern "C" int SH_MotorIsHome(int ms) {
  CScanDevice9820* device = Connected();
  return device ? device->MotorIsHome(ms) : 0;
}

extern "C" int SH_MotorAutoLER(void) {
  CScanDevice9820* device = Connected();
  return device ? device->MotorAutoLER() : 0;
}

extern "C" int SH_MotorIsBusy(int ms) {
  CScanDevice9820* device = Connected();
  return device ? device->MotorIsBusy(ms) : 0;
}

// ---- chip and hardware tests ----

extern "C" int SH_DownLoadGamma(int a, int b) {
  CScanDevice9820* device = Connected();
  return device ? device->DownLoadGamma(a, b) : 0;
}

extern "C" int SH_CisLEDon(int red, int green, int blue) {
  CScanDevice9820* device = Connected();
  return device ? device->CisLEDon(red, green, blue) : 0;
}

extern "C" int SH_SelfTest(void) {
  CScanDevice9820* device = Connected();
  return device ? device->SelfTest() : 0;
}

extern "C" int SH_XFerTest(int lines, int width, int pattern, const int16_t* exposure, int ignored) {
  CScanDevice9820* device = Connected();
  return device ? device->XFerTest(lines, width, pattern, exposure, ignored) : 0;
}

extern "C" int SH_FIFOTest(int reg, int count, int ignored) {
  CScanDevice9820* device = Connected();
  return device ? device->FIFOTest(reg, count, ignored) : 0;
}

extern "C" int16_t SH_WaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines) {
  CScanDevice9820* device = Connected();
  return device ? int16_t(device->WaveTest(buffer, block, lines)) : 0;
}

extern "C" int16_t SH_KeyWaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines) {
  CScanDevice9820* device = Connected();
  return device ? int16_t(device->KeyWaveTest(buffer, block, lines)) : 0;
}

extern "C" int SH_PreWaveTest(int keyPixels, const ScanParamBlock* block) {
  CScanDevice9820* device = Connected();
  if (!device) return 0;
  // Returns 1 whenever a device is connected, since the device call gives no result.
  device->PreWaveTest(keyPixels, block);
  return 1;
}

extern "C" int SH_EndWaveTest(void) {
  CScanDevice9820* device = Connected();
  if (!device) return 0;
  // Like SH_PreWaveTest, returns 1 for any connected device.
  device->EndWaveTest();
  return 1;
}
