/*
 * Tests the SH_ functions with no scanner connected: the builder of the zqdrv.ini path, the value
 * each function returns without a scanner, and the default caps record and scan block. The tests
 * expect no scanner object (g_driverState.device is null), so they rely on no connect having
 * succeeded in the process before they run.
 */
#include "DriverState.h"
#include "ScannerInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

TEST(ScannerInterface, DrvIniPathIsBesideTheModule) {
  const struct {
    std::string module;
    std::string expected;
  } cases[] = {
      {"C:\\drv\\ZqDrv32.dll", "C:\\drv\\zqdrv.ini"},
      {"C:\\ZqDrv32.dll", "C:\\zqdrv.ini"},
      {"ZqDrv32.dll", ""},  // no backslash: no path
      {"", ""},
      {"C:\\" + std::string(246, 'd') + "\\x.dll", "C:\\" + std::string(246, 'd') + "\\zqdrv.ini"},  // 259
      {"C:\\" + std::string(247, 'd') + "\\x.dll", ""},  // 260 characters would not leave room for the zero
  };
  for (const auto& c : cases) {
    char out[260 + 16];
    // The 'Z' fill and the check of out[260] show that nothing is written past the 260-character
    // buffer, even when the result is rejected.
    std::memset(out, 'Z', sizeof out);
    MakeDrvIniPath(c.module.c_str(), out);
    EXPECT_EQ(std::string(out), c.expected) << c.module;
    EXPECT_EQ(out[260], 'Z');
  }
}

// Every function's value while no scanner is connected, as one table.
TEST(ScannerInterface, NotConnectedValues) {
  // Precondition of the whole table: no scanner object exists.
  ASSERT_EQ(g_driverState.device, nullptr);
  ScanParamBlock block{};
  BmpInfoHeader header{};
  int32_t bytes = 0, bottomUp = 0;
  int16_t list[4] = {}, a = 0, b = 0;
  uint8_t buffer[64] = {};
  const int16_t exposure[4] = {10, 130, 140, 100};
  const struct {
    const char* name;
    std::function<int()> call;
    // Mostly 0; GetConnectionMode and GetModelID give -1, GetScannerCap and CalcExpTime return the
    // value passed in, and GetErrCode gives kErrNoScanner.
    int expected;
  } cases[] = {
      {"ChangeScannerComm", [] { return SH_ChangeScannerComm(0); }, 0},
      {"GetConnectionMode", [] { return SH_GetConnectionMode(); }, -1},
      {"GetConnectionBase", [] { return SH_GetConnectionBase(); }, 0},
      {"ResetScanner", [] { return SH_ResetScanner(1); }, 0},
      {"GetScannerCap", [] { return SH_GetScannerCap("CalibNimbo", 1234); }, 1234},
      {"CanScanner", [] { return SH_CanScanner(kCanSwCalibBlack); }, 0},
      {"CalcExpTime", [] { return SH_CalcExpTime(77, 1); }, 77},
      {"GetPreviewExp", [] { return SH_GetPreviewExp(); }, 0},
      {"IsScannerHot", [] { return SH_IsScannerHot(); }, 0},
      {"IsScannerReady", [] { return SH_IsScannerReady(); }, 0},
      {"IsButtonPushed", [] { return SH_IsButtonPushed(1); }, 0},
      {"IsTQM5302", [] { return SH_IsTQM5302(); }, 0},
      {"GetAttachment", [&] { return SH_GetAttachment(list); }, 0},
      {"IsScannerHotAndHome", [] { return SH_IsScannerHotAndHome(); }, 0},
      {"IsScannerHotVKHome", [] { return SH_IsScannerHotVKHome(); }, 0},
      {"ADFIsPaperReady", [&] { return SH_ADFIsPaperReady(&a, &b); }, 0},
      {"ADFLoadPage", [] { return SH_ADFLoadPage(); }, 0},
      {"ADFFeedLine", [] { return SH_ADFFeedLine(10); }, 0},
      {"ADFFeedOutPage", [] { return SH_ADFFeedOutPage(); }, 0},
      {"GetSafeScanParam", [&] { return SH_GetSafeScanParam(&block); }, 0},
      {"ScanInit", [&] { return SH_ScanInit(&block, &header, &bytes, &bottomUp); }, 0},
      {"CalcScanInfo", [&] { return SH_CalcScanInfo(&block, &header, &bytes); }, 0},
      {"SetScanQuality", [] { return SH_SetScanQuality(5); }, 0},
      {"Scan", [&] { return SH_Scan(buffer, 4); }, 0},
      {"ScanEnd", [] { return SH_ScanEnd(); }, 0},
      {"CalibNimbo", [&] { return SH_CalibNimbo(exposure, 0); }, 0},
      {"Calibrate", [&] { return SH_Calibrate(exposure, 0, 0); }, 0},
      {"WriteLogFile", [] { return SH_WriteLogFile("x", 0); }, 0},
      {"GetInitFname", [] { return SH_GetInitFname() != nullptr; }, 0},
      {"GetInitKey", [] { return SH_GetInitKey() != nullptr; }, 0},
      {"GetModelID", [] { return SH_GetModelID(); }, -1},
      {"MotorGetPos", [] { return SH_MotorGetPos(); }, 0},
      {"MotorOff", [] { return SH_MotorOff(0); }, 0},
      {"MotorMoveHome", [] { return SH_MotorMoveHome(0, 1); }, 0},
      {"MotorMoveVKHome", [] { return SH_MotorMoveVKHome(1, 0); }, 0},
      {"MotorMoveTo", [] { return SH_MotorMoveTo(100, 1, 0, 0, 1); }, 0},
      {"MotorMove", [] { return SH_MotorMove(100, 1, 0, 0, 1); }, 0},
      {"MotorIsHome", [] { return SH_MotorIsHome(0); }, 0},
      {"MotorAutoLER", [] { return SH_MotorAutoLER(); }, 0},
      {"MotorIsBusy", [] { return SH_MotorIsBusy(0); }, 0},
      {"DownLoadGamma", [] { return SH_DownLoadGamma(0, 0); }, 0},
      {"CisLEDon", [] { return SH_CisLEDon(1, 1, 1); }, 0},
      {"SelfTest", [] { return SH_SelfTest(); }, 0},
      {"XFerTest", [&] { return SH_XFerTest(1, 8, 0, exposure, 0); }, 0},
      {"FIFOTest", [] { return SH_FIFOTest(6, 8, 0); }, 0},
      {"WaveTest", [&] { return SH_WaveTest(buffer, &block, 1); }, 0},
      {"KeyWaveTest", [&] { return SH_KeyWaveTest(buffer, &block, 1); }, 0},
      {"PreWaveTest", [&] { return SH_PreWaveTest(8, &block); }, 0},
      {"EndWaveTest", [] { return SH_EndWaveTest(); }, 0},
      {"ReleaseScanPort(0)", [] { return SH_ReleaseScanPort(nullptr); }, 0},
      {"GetErrCode", [] { return SH_GetErrCode(); }, kErrNoScanner},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
  ScanParamBlock untouched{};
  // The block handed to GetSafeScanParam, ScanInit, CalcScanInfo and the wave tests is still all
  // zero, so none of them writes to it without a scanner.
  EXPECT_EQ(std::memcmp(&block, &untouched, sizeof block), 0);
}

TEST(ScannerInterface, DefaultCapsRecordIsKeptAndCopiedWhole) {
  ScannerCaps* first = SH_GetCaps();
  ASSERT_NE(first, nullptr);
  // The same pointer comes back on every call, so one caps record is kept, holding 300 dpi and a
  // 3508-line glass.
  EXPECT_EQ(SH_GetCaps(), first);
  EXPECT_EQ(first->OpticalDPI[0], 300);
  EXPECT_EQ(first->WindowBottom[0], 3508);

  uint8_t buffer[sizeof(ScannerCaps) + 8];
  std::memset(buffer, 0xEE, sizeof buffer);
  EXPECT_EQ(SH_GetScannerCaps(buffer), 1);
  EXPECT_EQ(std::memcmp(buffer, first, sizeof(ScannerCaps)), 0);
  // Bytes from 367 on keep their 0xEE fill, so the copy writes no more than 367 bytes.
  for (size_t i = 367; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0xEE) << i;
  // A null buffer is refused with 0.
  EXPECT_EQ(SH_GetScannerCaps(nullptr), 0);
}

TEST(ScannerInterface, DefaultScanParamWithoutScanner) {
  ScanParamBlock block{};
  int16_t out = 7;
  EXPECT_EQ(SH_GetDefaultScanParam(&out, &block), 1);
  // The out word, set to 7 beforehand, comes back as 0, and the block holds the same defaults as
  // the no-scanner block in ScanParamDefaults.
  EXPECT_EQ(out, 0);
  EXPECT_EQ(block.Resolution, 300);
  EXPECT_EQ(block.Exposure[1], 130);
  EXPECT_FLOAT_EQ(block.Right, 8.5f);
  EXPECT_NEAR(block.Bottom, 11.6933f, 1e-4);
}

}  // namespace
