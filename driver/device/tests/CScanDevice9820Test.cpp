// Identification, the port probe, connecting, the model configuration, the
// reset and the log of the scanner object, against the recording port.
#include "DeviceFixture.h"

#include <cstdlib>

namespace {

using Calls = std::vector<PortCall>;

// The expected register write as the recording port logs it: tag "w", register and value.
PortCall W(int reg, int value) { return {"w", reg, value}; }
// The expected front-end register write, logged with tag "fe".
PortCall Fe(int reg, int value) { return {"fe", reg, value}; }

// Each case feeds one chip byte to the 9820 class and checks the decoded chip id, sensor type,
// front end, line difference and contact-sensor flag. A maximum code of 63 and a 12-bit ADC hold
// for every byte.
TEST_F(DeviceTest, ChipIdDecoding) {
  struct Case {
    uint8_t r10;
    int chipId, sensorType, frontEnd, lineDiff, cis;
  };
  const Case cases[] = {
      {0x35, 0x45, 0, 0x20, 4, 0},  // bit 4 adds 0x40
      {0x8A, 0x2A, 2, 0, 0, 1},     // contact sensor, WF8143
      {0xE3, 0x33, 3, 0x20, 8, 0},
      {0xA1, 0x21, 2, 0x20, 0, 1},  // the virtual scanner
  };
  auto device = Make(DriverIni(""));
  for (const Case& c : cases) {
    // Labels any failure with the byte under test, since all cases share one test.
    SCOPED_TRACE(int(c.r10));
    port.chipInfo = c.r10;
    EXPECT_EQ(1, device->ReadChipId());
    EXPECT_EQ(c.chipId, device->ChipId());
    EXPECT_EQ(c.sensorType, device->sensorType);
    EXPECT_EQ(c.frontEnd, device->frontEnd);
    EXPECT_EQ(c.lineDiff, device->caps.RGBLineDiff);
    EXPECT_EQ(c.cis, device->isCis);
    EXPECT_EQ(63, device->maxCode);
    EXPECT_EQ(12, device->caps.AdcBits);
  }
}

// The 9800 class also takes chip bits from register 5 and reports a maximum code of 15 and an
// 8-bit ADC.
TEST_F(DeviceTest, ChipIdDecoding9800) {
  auto device = Make<Device9800>(DriverIni(""));
  port.regs[5] = 0x0A;  // chip bits 0x0A << 3, sensor type 1, bit 3 set: no LM9801 front end
  port.chipInfo = 0x37;
  device->ReadChipId();
  EXPECT_EQ(0x57, device->ChipId());
  EXPECT_EQ(1, device->sensorType);
  EXPECT_EQ(0, device->frontEnd);
  EXPECT_EQ(8, device->caps.RGBLineDiff);
  EXPECT_EQ(15, device->maxCode);
  EXPECT_EQ(8, device->caps.AdcBits);
}

// Construction alone hands the port the switch-code sequence and a 2000 ms time-out, and leaves
// the chip id at -2 before any read.
TEST_F(DeviceTest, ConstructionHandsOverTheSelectSequence) {
  auto device = Make(DriverIni(""));
  ASSERT_NE(nullptr, port.switchCode);
  EXPECT_EQ(0xA5, port.switchCode[9]) << "the 9820 class's own sequence";
  EXPECT_EQ(2000u, port.timeOut);
  EXPECT_EQ(-2, device->ChipId());
}

// (base, port mode) pairs tried by the probe, in order.
std::vector<std::pair<int, int>> Probes(const RecordingPort& port) {
  std::vector<std::pair<int, int>> out;
  for (const PortCall& call : port.calls)
    if (call.what == "ison") out.push_back({call.reg, call.value});
  return out;
}

// The automatic mode tries base 0x378 in modes 4, 3 and 2, then 0x278 and 0x3BC. The scanner
// answers only at the last pair; after that the time-out is back at 2000 and no error is left.
TEST_F(DeviceTest, ProbeOrderOverBasesAndModes) {
  auto device = Make(DriverIni(""));
  port.answering = {{0x3BC, 2}};
  EXPECT_EQ(1, device->IsScannerOn(kCommAuto, 0));
  const std::vector<std::pair<int, int>> want = {
      {0x378, 4}, {0x378, 3}, {0x378, 2}, {0x278, 3}, {0x278, 2}, {0x3BC, 2}};
  EXPECT_EQ(want, Probes(port));
  EXPECT_EQ(2000u, port.timeOut);
  EXPECT_EQ(0, device->ErrCode());
}

// EPP tries one mode per base. With no answer, the probe's 50 ms time-out stays set and the error
// is kErrNoScanner.
TEST_F(DeviceTest, ProbeFailsWithNoScanner) {
  auto device = Make(DriverIni(""));
  EXPECT_EQ(0, device->IsScannerOn(kCommEpp, 0));
  const std::vector<std::pair<int, int>> want = {{0x378, 3}, {0x278, 3}, {0x3BC, 2}};
  EXPECT_EQ(want, Probes(port));
  EXPECT_EQ(50u, port.timeOut) << "the probe's time-out stays";
  EXPECT_EQ(kErrNoScanner, device->ErrCode());
}

// A given base of 0x3BC is probed alone and in mode 2, even when USB is asked for.
TEST_F(DeviceTest, ProbeOfTheThirdBaseUsesLptMode) {
  auto device = Make(DriverIni(""));
  port.answering = {{0x3BC, 2}};
  EXPECT_EQ(1, device->IsScannerOn(kCommUsb, 0x3BC));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0x3BC, 2}}), Probes(port));
}

// ECP, SCSI, 1394 and an unknown mode 9 each return 0 without a single probe, although answers are
// set up. The automatic mode then succeeds and leaves port mode 3.
TEST_F(DeviceTest, RefusedConnectionModesTryNothing) {
  auto device = Make(DriverIni(""));
  port.answering = {{0, 1}, {0, 2}, {0, 3}, {0, 4}};
  for (int mode : {int(kCommEcp), int(kCommScsi), int(kComm1394), 9}) EXPECT_EQ(0, device->ChangeScannerComm(mode, 1)) << mode;
  EXPECT_TRUE(Probes(port).empty());
  EXPECT_EQ(1, device->ChangeScannerComm(kCommAuto, 0));
  EXPECT_EQ(3, port.mode) << "without USB the automatic mode starts at EPP";
}

// The reported mode is the port mode plus one for 0, 2 and 4, while 7 comes back unchanged.
TEST_F(DeviceTest, ConnectionModeReadsBackPlusOne) {
  auto device = Make(DriverIni(""));
  const int portModes[] = {0, 2, 4, 7};
  const int want[] = {1, 3, 5, 7};
  for (int i = 0; i < 4; ++i) {
    port.mode = portModes[i];
    EXPECT_EQ(want[i], device->GetConnectionMode());
  }
}

class ConnectTest : public DeviceTest {
 protected:
  // Each connect test starts from a port that gives chip byte 0xA1 at base 0x378 with register 2
  // showing a cold lamp.
  void SetUp() override {
    port.chipInfo = 0xA1;
    port.regs[2] = 0x21;  // lamp cold
    port.regs[9] = 0x40;
    port.base = 0x378;
  }
};

// An open that fails with port error 1 is reported as kErrPortBusy, and with error 5 as
// kErrNoScanner. A chip without a family line fails with no error code but with a log line.
TEST_F(ConnectTest, ConnectErrorCodes) {
  {
    auto device = Make(DriverIni(""));
    port.openFails = true;
    port.errorCode = 1;
    EXPECT_EQ(0, device->ConnectScanner(1));
    EXPECT_EQ(kErrPortBusy, device->ErrCode());
  }
  {
    auto device = Make(DriverIni(""));
    // openFails is still set from the block above; only the error code changes.
    port.errorCode = 5;
    EXPECT_EQ(0, device->ConnectScanner(1));
    EXPECT_EQ(kErrNoScanner, device->ErrCode());
  }
  {
    port.openFails = false;
    port.chipInfo = 0xA2;  // chip 0x22: no line in the family section
    auto device = Make(DriverIni("", "CanLogFile=1\r\n"));
    // The log is created empty before connecting, so the not-in-list text found afterwards comes
    // from this connect.
    folder.Write("zqdrv.log", "");
    EXPECT_EQ(0, device->ConnectScanner(1));
    EXPECT_EQ(kErrNone, device->ErrCode());
    EXPECT_NE(std::string::npos, folder.Read("zqdrv.log").find("ConnectScanner()::Scanner not in INI List\r\n"));
  }
}

// The fixture's INI path is longer than the caps' IniPath field. The connect still succeeds,
// IniFile keeps the whole path, IniPath stays empty, and the key that the reset writes is found
// through the full path.
TEST_F(ConnectTest, LongInstallFolder) {
  ASSERT_GT(Ini().size(), sizeof(ScannerCaps::IniPath));
  auto device = Make(DriverIni(""));
  ASSERT_EQ(1, device->ConnectScanner(1));
  EXPECT_EQ(Ini(), device->IniFile());
  EXPECT_EQ('\0', device->Caps().IniPath[0]) << "a path that does not fit is not cut";
  EXPECT_STREQ("VS600", device->Caps().ModelName);
  EXPECT_STREQ("TQM5301", device->Caps().FamilyName);
  EXPECT_EQ("0", Key("VS600", "BlackCalib")) << "the INI file is reached by its whole path";
}

// Every value checked is a ModelKeys default or derived from one. MotorRearHome[1] comes out -150
// although its key defaults to "0 0", and FIFOsize 0 becomes 0x20000 - 0x4400.
TEST_F(ConnectTest, DefaultsWithAnEmptyModelSection) {
  auto device = Make(DriverIni(""));
  ASSERT_EQ(1, device->ConnectScanner(0));
  const ScannerCaps& caps = device->Caps();
  EXPECT_EQ(300, caps.OpticalDPI[0]);
  EXPECT_EQ(0, caps.OpticalDPI[1]);
  EXPECT_EQ(300, caps.MotorDPI[0]);
  EXPECT_EQ(150, caps.MotorDPI[1]);
  EXPECT_EQ(50, caps.PreviewDPI[4]);
  EXPECT_EQ(300, caps.ScanDPImax);
  EXPECT_EQ(50, caps.ScanDPImin);
  EXPECT_EQ(1, caps.ScanDPIinc);
  EXPECT_EQ(1, caps.MotorSlowNStep);
  EXPECT_EQ(0, caps.MotorBkCode);
  EXPECT_EQ(1, caps.MotorFrontHome[0]);
  EXPECT_EQ(-150, caps.MotorFrontHome[1]);
  EXPECT_EQ(0, caps.MotorRearHome[0]);
  EXPECT_EQ(-150, caps.MotorRearHome[1]);
  EXPECT_EQ(-50, caps.CalibWhitePos[0]);
  EXPECT_EQ(2550, caps.CalibWhiteRight[0]);
  EXPECT_EQ(30, caps.CalibHeight);
  EXPECT_EQ(140, caps.CalibExposure[2]);
  EXPECT_EQ(245, caps.CalibRefWhite[3]);
  EXPECT_EQ(130, caps.CalibRefWhiteMax);
  EXPECT_EQ(10, caps.CalibBalanceErr);
  EXPECT_EQ(2550, caps.WindowRight[0]);
  EXPECT_EQ(3300, caps.WindowBottom[0]);
  EXPECT_EQ(100, caps.WindowLeft[1]);
  EXPECT_EQ(2000, caps.WindowBottom[1]);
  EXPECT_EQ(0, caps.WindowRight[2]);
  EXPECT_EQ(1, caps.RgbMELineOrder);
  EXPECT_EQ(0, caps.CanHwTrueGray);
  EXPECT_EQ(0, caps.RGBLineDiff) << "contact sensor";
  EXPECT_EQ(0x20000 - 0x4400, caps.FIFOsize);
  EXPECT_EQ(0, caps.ScannerType);
  EXPECT_EQ(0x378, caps.PortBase);
  EXPECT_EQ(3, caps.DmaChannel);
  EXPECT_EQ(1, caps.Reserved355);
  EXPECT_EQ(2550, device->opticalWPixel);
  EXPECT_EQ(-150, device->homeLine);
  EXPECT_EQ(64, device->waitNByte);
  EXPECT_EQ(100, device->motorSpeed) << "second number of MotorMaxSpeed for the LM9820";
  EXPECT_EQ(0, device->hwPga);
  // Line buffer: (0 + 3300 + 0) * 300 / 300 + 4 * 2550 + 30; table after 2550 + 10.
  EXPECT_EQ(3300u + 4 * 2550 + 30, device->lineBuffer.size());
  EXPECT_EQ(2560u, device->lineTable);
}

// With a warm lamp and MotorFrontHome[0] at 0, LERhomepos 140 becomes a front home of -140 and
// homeLine takes the window bottom, 3000. The second MotorMaxSpeed number, OpticalWPixel, CanHwPGA
// and the first MotorSlowNStep number are taken as written.
TEST_F(ConnectTest, SpecialKeys) {
  port.regs[2] = 0xA1;  // lamp warm: the measured home position counts
  auto device = Make(DriverIni(
      "MotorFrontHome=0 -150\r\nRGBLineDiff=6\r\nLERnline=20\r\nLERhomepos=140\r\nMotorMaxSpeed=20 80\r\n"
      "Window0=10 20 2400 3000\r\nOpticalWPixel=2600\r\nCanHwPGA=1\r\nMotorSlowNStep=6 6\r\n"
      "CalibExposure=1 2\r\n"));
  ASSERT_EQ(1, device->ConnectScanner(0));
  const ScannerCaps& caps = device->Caps();
  EXPECT_EQ(0, caps.MotorFrontHome[0]);
  EXPECT_EQ(-140, caps.MotorFrontHome[1]) << "measured home replaces the forced 0";
  EXPECT_EQ(0, caps.MotorRearHome[1]) << "the configured home position";
  EXPECT_EQ(3000, device->homeLine) << "no front home sensor: the window bottom";
  EXPECT_EQ(6, caps.RGBLineDiff);
  EXPECT_EQ(80, device->motorSpeed);
  EXPECT_EQ(2600, device->opticalWPixel);
  EXPECT_EQ(1, device->hwPga);
  EXPECT_EQ(6, caps.MotorSlowNStep);
  EXPECT_EQ(2, caps.CalibExposure[1]);
  EXPECT_EQ(0, caps.CalibExposure[2]) << "missing numbers read as 0";
  EXPECT_EQ(0xA1, caps.IdRegister);
}

// An optical or motor list that starts at 0 or below ends the connect with kErrNoScanner.
TEST_F(ConnectTest, UnusableOpticsFailTheConnect) {
  for (const char* keys : {"OpticalDPI=0\r\n", "MotorDPI=0 150\r\n", "OpticalDPI=-300\r\n"}) {
    auto device = Make(DriverIni(keys));
    EXPECT_EQ(0, device->ConnectScanner(1)) << keys;
    EXPECT_EQ(kErrNoScanner, device->ErrCode()) << keys;
  }
}

// Without ScannerType the model file is ignored and the driver INI's value stands. Once the model
// file holds ScannerType=1, the next connect switches IniFile to it and reads 1200 from it.
TEST_F(ConnectTest, ModelIniFileTakesOverOnlyWithScannerType) {
  folder.Write("VS600.ini", "[VS600]\r\nScanDPImax=1200\r\n");
  auto device = Make(DriverIni("ScanDPImax=600\r\n"));
  ASSERT_EQ(1, device->ConnectScanner(0));
  EXPECT_EQ(Ini(), device->IniFile());
  EXPECT_EQ(600, device->Caps().ScanDPImax);

  folder.Write("VS600.ini", "[VS600]\r\nScannerType=1\r\nScanDPImax=1200\r\n");
  ASSERT_EQ(1, device->ConnectScanner(0)) << device->ErrCode();
  EXPECT_EQ(folder.File("VS600.ini"), device->IniFile());
  EXPECT_EQ(1200, device->Caps().ScanDPImax);
}

// The family section given here turns the printer check on; the default driver INI leaves it off.
TEST_F(ConnectTest, PrinterCheckOnlyForTheSharingModel) {
  auto device = Make("[TQM5301]\r\n33=RZ41K-N\r\n");
  device->ConnectScanner(0);
  EXPECT_TRUE(port.printerCheck);
  device = Make(DriverIni(""));
  device->ConnectScanner(0);
  EXPECT_FALSE(port.printerCheck);
}

// After a connect, a warm reset without force writes the 9820 registers, then the motor and
// front-end registers. They carry the values of FIFOfull, FIFOEmpty, MotorMaxSpeed, the LM9820REG2
// list and BkOffset, and the lamp's register 2 is written last. VGA fills gain, and every open is
// matched by a close.
TEST_F(ConnectTest, WarmResetWriteOrder) {
  port.regs[2] = 0xA1;
  port.regs[22] = 0xFF;
  auto device = Make(DriverIni(
      "EPPDelay=1\r\nFIFOfull=7\r\nFIFOEmpty=3\r\nMotorMaxSpeed=0 90\r\nLM9820REG2=1 2 3 4 5 6 7 8 9 10\r\n"
      "BkOffset=20 21 22\r\nVGA=30 31 32\r\n"));
  ASSERT_EQ(1, device->ConnectScanner(0));
  // Drops the connect's own calls, so that only the reset's writes are compared.
  port.calls.clear();
  ASSERT_EQ(1, device->ResetScanner(1, 0));
  const Calls want = {
      W(16, 2), W(16, 0), W(17, 0), W(22, 0x7F), W(23, 7), W(24, 3),  // the 9820 part
      W(4, 0x20), W(4, 0), W(5, 0x40), W(9, 90), W(10, 0), W(11, 0), W(12, 0), W(14, 0), W(15, 0),
      W(18, 9), W(19, 10), Fe(0, 1), Fe(1, 20), Fe(2, 21), Fe(3, 22), Fe(7, 8),  // warm front end
      W(2, 0xA1),  // lamp
  };
  EXPECT_EQ(want, port.Writes());
  EXPECT_EQ(30, device->gain[0]);
  EXPECT_EQ(22, device->blackOffset[2]);
  EXPECT_EQ(port.openCount, port.closeCount);
  EXPECT_EQ(0, port.carriage) << "a warm reset without force neither tests the lock nor moves";
}

// WarmUpTime 30 puts tmmax 30000 ms past a clock reading taken during the connect, hence the two
// bounds. The reset also clears BlackCalib and brings the carriage home, to motor position -150.
TEST_F(ConnectTest, ColdResetWritesWarmUpEndAndBlackCalib) {
  auto device = Make(DriverIni("WarmUpTime=30\r\nBlackCalib=1\r\n"));
  port.carriage = 500;
  const uint32_t before = clock.now;
  ASSERT_EQ(1, device->ConnectScanner(1));
  const unsigned long tmmax = std::strtoul(Key("VS600", "tmmax").c_str(), nullptr, 10);
  EXPECT_GE(tmmax, before + 30000ul);
  EXPECT_LE(tmmax, clock.now + 30000ul);
  EXPECT_EQ("0", Key("VS600", "BlackCalib"));
  EXPECT_EQ(0, port.carriage) << "the carriage went home";
  EXPECT_EQ(-150, device->MotorPos());
  const Calls writes = port.Writes();
  // The first clear of register 3 must come directly after the write to register 24, the end of
  // the 9820 part.
  const auto first = std::find(writes.begin(), writes.end(), W(3, 0));
  EXPECT_TRUE(first != writes.end() && first[-1] == W(24, 0)) << "register 3 cleared right after the 9820 part";
}

// A locked carriage gives kErrCarriageLocked with no id register; the lamp is switched off last
// and CheckLock stays 1.
TEST_F(ConnectTest, LockedCarriage) {
  auto device = Make(DriverIni("CheckLock=1\r\n"));
  port.locked = true;
  EXPECT_EQ(0, device->ConnectScanner(1));
  EXPECT_EQ(kErrCarriageLocked, device->ErrCode());
  EXPECT_EQ(0, device->Caps().IdRegister);
  EXPECT_EQ(W(2, 0), port.Filter({"w"}).back()) << "the lamp goes off";
  EXPECT_EQ("1", Key("VS600", "CheckLock")) << "the switch stays until a reset finds the carriage free";
}

TEST_F(ConnectTest, FreeCarriageLeavesNoErrorAndClearsCheckLock) {
  auto device = Make(DriverIni("CheckLock=1\r\n"));
  ASSERT_EQ(1, device->ConnectScanner(1));
  EXPECT_EQ(kErrNone, device->ErrCode());
  EXPECT_EQ("0", Key("VS600", "CheckLock"));
  EXPECT_EQ(0, port.carriage);
}

// A motor that stays busy gives kErrMotorNotReady and also leaves CheckLock at 1.
TEST_F(ConnectTest, BusyMotorIsNotAFreeCarriage) {
  auto device = Make(DriverIni("CheckLock=1\r\n"));
  port.motorStuck = true;
  EXPECT_EQ(0, device->ConnectScanner(1));
  EXPECT_EQ(kErrMotorNotReady, device->ErrCode());
  EXPECT_EQ("1", Key("VS600", "CheckLock"));
}

TEST_F(ConnectTest, HomeNotReached) {
  auto device = Make(DriverIni(""));
  port.carriage = 200;
  port.locked = true;  // without the lock test: the carriage never arrives
  // The carriage starts away from home and does not arrive, so the connect fails with
  // kErrHomeNotReached.
  EXPECT_EQ(0, device->ConnectScanner(1));
  EXPECT_EQ(kErrHomeNotReached, device->ErrCode());
}

class LogTest : public DeviceTest {};

// Construction starts an empty log, and each entry gets a header numbered from 0.
// WriteLog(nullptr, 1) empties the file, a deleted file is not created again, and a device without
// CanLogFile neither writes to nor empties the file.
TEST_F(LogTest, CreatesAppendsAndStaysOff) {
  auto device = Make(DriverIni("", "CanLogFile=1\r\n"));
  EXPECT_EQ("", folder.Read("zqdrv.log")) << "the construction starts the log afresh";
  ASSERT_TRUE(folder.Exists("zqdrv.log"));
  device->WriteLog("first", 0);
  device->WriteLog("second", 0);
  EXPECT_EQ("LOG 0 =====\r\nfirst\r\nLOG 1 =====\r\nsecond\r\n", folder.Read("zqdrv.log"));
  device->WriteLog(nullptr, 1);
  EXPECT_EQ("", folder.Read("zqdrv.log"));

  DeleteFileA(folder.File("zqdrv.log").c_str());
  device->WriteLog("not created", 0);
  EXPECT_FALSE(folder.Exists("zqdrv.log"));

  auto quiet = Make(DriverIni(""));
  folder.Write("zqdrv.log", "kept");
  quiet->WriteLog("text", 0);
  quiet->WriteLog(nullptr, 1);
  EXPECT_EQ("kept", folder.Read("zqdrv.log"));
}

// The first connect happens before the chip byte is set, so there is no model and every capability
// reads 0. CanLogFile is then answered from the Control section, where it is absent, while
// CanMsgTimeMeter is found there. Ids 1001 and 42 have no key and read 0.
TEST_F(LogTest, CapabilityKeys) {
  auto device = Make(DriverIni("CanHwScaling=1\r\nCanRGBCorrect=3\r\nCanLogFile=1\r\n", "CanMsgTimeMeter=1\r\n"));
  device->ConnectScanner(0);
  EXPECT_EQ(0, device->CanScanner(kCanHwScaling)) << "no model before a connect";
  port.chipInfo = 0xA1;
  ASSERT_EQ(1, device->ConnectScanner(0));
  EXPECT_EQ(1, device->CanScanner(kCanHwScaling));
  EXPECT_EQ(3, device->CanScanner(kCanRGBCorrect));
  EXPECT_EQ(0, device->CanScanner(kCanLogFile)) << "2000 reads section Control";
  EXPECT_EQ(1, device->CanScanner(kCanMsgTimeMeter));
  EXPECT_EQ(0, device->CanScanner(1001));
  EXPECT_EQ(0, device->CanScanner(42));
}

// SetLamp writes register 2 and checks the byte it reads back. Turning the lamp off also makes
// IsScannerHot 0, and a read hook that returns 0x21 makes SetLamp(1) fail.
TEST_F(LogTest, LampSwitch) {
  port.chipInfo = 0xA1;
  port.regs[2] = 0xA1;
  auto device = Make(DriverIni(""));
  ASSERT_EQ(1, device->ConnectScanner(0));
  EXPECT_EQ(1, device->IsScannerHot());
  EXPECT_EQ(1, device->SetLamp(0));
  EXPECT_EQ(0, port.regs[2]);
  EXPECT_EQ(0, device->IsScannerHot()) << "register 2 no longer shows the chip id";
  EXPECT_EQ(1, device->SetLamp(1));
  EXPECT_EQ(0xA1, port.regs[2]);
  port.readHook = [](int reg) { return reg == 2 ? 0x21 : -1; };
  EXPECT_EQ(0, device->SetLamp(1)) << "the byte read back differs";
}

}  // namespace
