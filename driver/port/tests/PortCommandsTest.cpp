/*
 * Tests the SC_ port commands on both back ends. In library mode, where each test starts, each
 * command must reach the fake port library as exactly one logged call. After OpenBridge selects
 * port mode 4, commands answer from a FakeBridgeDevice instead, and the tests check its register
 * traffic, written tables and returned values with no library call. SetUp installs the fake
 * library, swaps the bridge's device I/O for the fake device and resets both wave-test memories;
 * TearDown undoes each change. WaveTestTest adds fixed tables and a Run helper for SC_WaveTest.
 */
#include "PortCommands.h"

#include <gtest/gtest.h>

#include <functional>

#include "DeviceContract.h"
#include "BridgeTransport.h"
#include "CPortProto.h"
#include "FakeBridgeDevice.h"
#include "FakePortLibrary.h"
#include "PortIo.h"
#include "PortLibrary.h"
#include "WaveTestMemory.h"

namespace DC = DeviceContract;
using Log = std::vector<std::string>;
using Traffic = std::vector<std::pair<int, int>>;

namespace {

class PortCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakePortLibrary::Install();
    // The previous device I/O is kept so that TearDown can put it back for other suites.
    saved_ = TheBridge().DeviceIo();
    TheBridge().SetDeviceIo(&device);
    TheBridge().ClearFailure();
    // Resets the download memory so that every test's first wave test sends its tables again.
    TheWaveTestMemory() = WaveTestMemory{};
    TheWaveTestNSMemory() = WaveTestMemory{};
    // Register 2 is preset to 0x21, the id the tests pass to SC_IsScannerReady and related calls.
    // The bridge test shows that id 0x22 then reads 0.
    device.registers[2] = 0x21;
  }
  void TearDown() override {
    // Switches back to library mode while the fake entries are still installed, so the VxD_SetMode
    // call this makes still has an entry to reach.
    SC_SetMode(2);
    g_portLibrary.beepSwitch = false;
    TheBridge().SetDeviceIo(saved_);
    FakePortLibrary::Uninstall();
  }
  // Port mode 4 on the USB model's sequence, selected once.
  void OpenBridge() {
    SC_SetMode(4);
    SC_SetBase(0x378);
    SC_SetSwitchCode(DC::kSelectSeq9820);
    ASSERT_EQ(SC_Open(), 1);
    // Clears the open sequence's device calls and library log so that each test sees only the
    // traffic of its own commands.
    device.ForgetCalls();
    FakePortLibrary::Log().clear();
  }

  FakeBridgeDevice device;

 private:
  BridgeDeviceIo* saved_ = nullptr;
};

// One row per command. The log is cleared before each call, so each row must produce exactly one
// library call with its arguments. A non-null buffer logs as 1, and the -1 passed to
// SC_MotorMoveAuto reaches the library as the unsigned 4294967295.
TEST_F(PortCommandsTest, LibraryModePassesEachCommandOn) {
  uint8_t buffer[8] = {};
  uint8_t status = 0;
  const struct {
    std::function<void()> call;
    std::string expected;
  } cases[] = {
      {[] { SC_SetMode(2); }, "VxD_SetMode(2)"},
      {[] { SC_GetMode(); }, "VxD_GetMode()"},
      {[] { SC_GetBase(); }, "VxD_GetBase()"},
      {[] { SC_GetErrCode(); }, "VxD_GetErrCode()"},
      {[] { SC_Open(); }, "VxD_Open()"},
      {[] { SC_Close(); }, "VxD_Close()"},
      {[] { SC_Abort(); }, "VxD_Abort()"},
      {[] { SC_Read1(); }, "VxD_Read1()"},
      {[] { SC_Write1(7); }, "VxD_Write1(7)"},
      {[&] { SC_Read(buffer, 8); }, "VxD_Read(1,8)"},
      {[&] { SC_Write(buffer, 8); }, "VxD_Write(1,8)"},
      {[] { SC_CmdRead1(9); }, "VxD_CmdRead1(9)"},
      {[] { SC_CmdRead2(3); }, "VxD_CmdRead2(3)"},
      {[] { SC_CmdWrite1(9, 0x80); }, "VxD_CmdWrite1(9,128)"},
      {[] { SC_Cmd2Read(1, 2); }, "VxD_Cmd2Read(1,2)"},
      {[] { SC_Cmd2Write(1, 2, 3); }, "VxD_Cmd2Write(1,2,3)"},
      {[&] { SC_CmdRead(1, buffer, 8); }, "VxD_CmdRead(1,1,8)"},
      {[&] { SC_CmdWrite(6, buffer, 8); }, "VxD_CmdWrite(6,1,8)"},
      {[] { SC_ReadImgInit(2, 5100, 600, 1); }, "VxD_CmdReadImgInit(2,5100,600,1)"},
      {[&] { SC_CmdReadImg(buffer, 8, 100); }, "VxD_CmdReadImg(1,8,100)"},
      {[] { SC_IsScannerOn(); }, "VxD_IsScannerOn()"},
      {[] { SC_IsScannerReady(0x21); }, "VxD_IsScannerReady(33)"},
      {[&] { SC_IsScannerHot(0x21, &status); }, "VxD_IsScannerHot(33,1)"},
      {[] { SC_IsScannerHotAndHome(0x21); }, "VxD_IsScannerHotAndHome(33)"},
      {[] { SC_IsScannerHotVKHome(0x21, -5, 9); }, "VxD_IsScannerHotVKHome(33,-5,9)"},
      {[] { SC_MotorIsVKPos(); }, "VxD_MotorIsVKPos()"},
      {[] { SC_MotorSetVKPosFlag(1); }, "VxD_MotorSetVKPosFlag(1)"},
      {[] { SC_MotorMoveAuto(-300, 0, 0, -1); }, "VxD_MotorMoveAuto(-300,0,0,4294967295)"},
      {[] { SC_MotorIsBusy(10); }, "VxD_MotorIsBusy(10)"},
      {[] { SC_MotorIsHome(10); }, "VxD_MotorIsHome(10)"},
      {[] { SC_IsButtonPushed(1); }, "VxD_IsButtonPushed(1)"},
      {[] { SC_IsTQM5302(); }, "VxD_IsTQM5302()"},
      {[] { SC_OpenLPT(); }, "VxD_OpenLPT()"},
      {[] { SC_CloseLPT(); }, "VxD_CloseLPT()"},
      {[] { SC_QueryButtonStatus(); }, "VxD_QueryButtonStatus()"},
      {[] { SC_ResetButtonStatus(); }, "VxD_ResetButtonStatus()"},
      {[] { SC_CanPullingLPT(); }, "VxD_IsLPTPreempted()"},
      {[] { SC_SetDMAChannel(3); }, "VxD_SetDMAChannel(3)"},
      {[] { SC_GetDMAChannel(); }, "VxD_GetDMAChannel()"},
      {[] { SC_OpenDMA(1); }, "VxD_OpenDMA(1)"},
      {[] { SC_CloseDMA(); }, "VxD_CloseDMA()"},
      {[] { SC_IsDMAOpened(); }, "VxD_IsDMAOpened()"},
  };
  for (const auto& c : cases) {
    FakePortLibrary::Log().clear();
    c.call();
    EXPECT_EQ(FakePortLibrary::Log(), Log{c.expected});
  }
  // In library mode the bridge device is never opened.
  EXPECT_TRUE(device.opened.empty());
}

TEST_F(PortCommandsTest, ModeBaseTimeOutAndSequenceReachBothBackEnds) {
  SC_SetMode(4);
  EXPECT_EQ(SC_GetMode(), 4);
  SC_SetBase(0x10378);
  // The library receives the full 0x10378 (66424), while SC_GetBase answers 0x378.
  EXPECT_EQ(SC_GetBase(), 0x378);
  SC_SetTimeOutMS(50);
  EXPECT_EQ(ThePortProto().Timeout(), 50u);
  EXPECT_EQ(SC_SetSwitchCode(DC::kSelectSeq9820), 0);
  // SC_SetMode(4) adds no library call. Base, timeout and switch sequence are passed on: the
  // sequence logs both buffers as given and both lengths as 10.
  EXPECT_EQ(FakePortLibrary::Log(),
            (Log{"VxD_SetBase(66424)", "VxD_SetTimeOutMS(50)", "VxD_SetSwitchCode(1,1,10,10)"}));
  EXPECT_TRUE(ThePortProto().IsUsbModelSequence());

  FakePortLibrary::Log().clear();
  SC_SetMode(2);
  // Mode 2 leaves bridge mode again and, unlike mode 4, is logged.
  EXPECT_FALSE(IsBridgeMode());
  EXPECT_EQ(FakePortLibrary::Log(), Log{"VxD_SetMode(2)"});
}

TEST_F(PortCommandsTest, FailedBridgeOpenReadsAsAnOpenFailure) {
  SC_SetMode(4);
  SC_SetBase(0x278);
  FakePortLibrary::Log().clear();
  // In mode 4 at base 0x278, with no switch sequence set, the open fails. The queries that follow
  // answer their failure values, neither library nor device is used, and SC_IsButtonPushed answers
  // 0xFFFF.
  EXPECT_EQ(SC_Open(), 0);
  EXPECT_EQ(SC_GetErrCode(), 0);
  EXPECT_EQ(SC_IsScannerReady(0x21), 0);
  EXPECT_EQ(SC_IsScannerHotAndHome(0x21), 0);
  EXPECT_EQ(SC_IsButtonPushed(1), 0xFFFF);
  EXPECT_TRUE(FakePortLibrary::Log().empty());
  EXPECT_TRUE(device.opened.empty());
}

TEST_F(PortCommandsTest, BridgeModeAnswersWithoutTheLibrary) {
  OpenBridge();
  // In bridge mode these queries answer fixed values rather than asking the library. The log check
  // at the end proves that no library call was made.
  EXPECT_EQ(SC_Abort(), 0);
  EXPECT_EQ(SC_QueryButtonStatus(), 0xFFFF);
  EXPECT_EQ(SC_ResetButtonStatus(), 0xFFFF);
  EXPECT_EQ(SC_CanPullingLPT(), 1);
  EXPECT_EQ(SC_GetDMAChannel(), 0xFFFF);
  EXPECT_EQ(SC_OpenDMA(1), 0);
  EXPECT_EQ(SC_CloseDMA(), 1);
  EXPECT_EQ(SC_IsDMAOpened(), 0);
  EXPECT_EQ(SC_IsScannerOn(), 1);
  EXPECT_EQ(SC_IsScannerReady(0x21), 1);
  EXPECT_EQ(SC_IsTQM5302(), 0);
  EXPECT_EQ(SC_IsButtonPushed(1), 0xFFFF);  // only the two-register scanner has keys here
  device.registers[2] = 0xA1;
  device.registers[9] = 0x00;
  uint8_t status = 0;
  // SC_IsScannerHot copies register 2 into status and answers 1.
  EXPECT_EQ(SC_IsScannerHot(0x21, &status), 1);
  EXPECT_EQ(status, 0xA1);
  // With register 9 at 0 this answers 0xFFFF. Setting 0x80 there makes it answer 1 for id 0x21,
  // while id 0x22 answers 0.
  EXPECT_EQ(SC_IsScannerHotAndHome(0x21), 0xFFFF);
  device.registers[9] = 0x80;
  EXPECT_EQ(SC_IsScannerHotAndHome(0x21), 1);
  EXPECT_EQ(SC_IsScannerHotAndHome(0x22), 0);
  EXPECT_TRUE(FakePortLibrary::Log().empty());
}

TEST_F(PortCommandsTest, MotorMoveWritesTheDocumentedRegisters) {
  OpenBridge();
  device.registers[16] = 0x07;
  device.registers[25] = 0x03;
  EXPECT_EQ(SC_MotorMoveAuto(-300, 0, 0, -1), 1);
  // The step count is split over registers 14 and 15: 300 = 0x12C gives 0x2C and 1. The -1 entries
  // come just before the rewrites of registers 16 and 25. Register 16 keeps its preset 0x07 for
  // the positive move but becomes 0x03 for the negative one, and register 25 becomes 0x01 from
  // 0x03. Register 9 follows the second argument (0, then 1).
  EXPECT_EQ(device.RegisterTraffic(), (Traffic{{9, 0}, {5, 1}, {5, 0x21}, {14, 0x2C}, {15, 1}, {16, -1},
                                               {16, 0x03}, {5, 0x31}, {25, -1}, {25, 0x01}}));
  device.ForgetCalls();
  EXPECT_EQ(SC_MotorMoveAuto(300, 1, 1, 0), 1);
  EXPECT_EQ(device.RegisterTraffic(), (Traffic{{9, 1}, {5, 0}, {5, 0x08}, {14, 0x2C}, {15, 1}, {16, -1},
                                               {16, 0x07}, {5, 0x18}, {25, -1}, {25, 0x01}}));
  device.ForgetCalls();
  EXPECT_EQ(SC_MotorMoveAuto(0x3FFF, 0, -1, 0), 1);
  // 0x3FFF fills the 14 bits of the two registers: 0xFF in 14 and 0x3F in 15.
  EXPECT_EQ(device.registers[15], 0x3F);
  device.ForgetCalls();
  EXPECT_EQ(SC_MotorMoveAuto(0x4000, 0, -1, 0), 0);  // more than registers 14 and 15 hold
  EXPECT_EQ(SC_MotorMoveAuto(-0x4000, 0, -1, 0), 0);
  // Moves out of range are rejected before any register is touched.
  EXPECT_TRUE(device.calls.empty());
}

TEST_F(PortCommandsTest, MotorStatusReadsTheMotorAndHomeBits) {
  OpenBridge();
  device.registers[5] = 0x80;
  device.registers[9] = 0x00;
  // Busy and home answer the raw 0x80 bits of registers 5 and 9, not 1.
  EXPECT_EQ(SC_MotorIsBusy(2), 0x80);
  EXPECT_EQ(SC_MotorIsHome(2), 0);
  device.registers[5] = 0x00;
  EXPECT_EQ(SC_MotorIsBusy(50), 0);
  device.registers[9] = 0x80;
  EXPECT_EQ(SC_MotorIsHome(50), 0x80);
  device.registers[25] = 0x02;
  EXPECT_EQ(SC_MotorIsVKPos(), 2);
  // Clearing the flag writes 0 to register 25, which had read 2.
  EXPECT_EQ(SC_MotorSetVKPosFlag(0), 1);
  EXPECT_EQ(device.registers[25], 0);
}

class WaveTestTest : public PortCommandsTest {
 protected:
  // Two lines of 12 bytes each. The image buffer holds exactly the 24 bytes of one run.
  static constexpr int kLines = 2, kLineBytes = 12;
  uint8_t pixels[4] = {1, 1, 1, 1};
  // kLines + 5 entries. Together with the 4 pixel bytes this makes the 11 bytes a table download
  // writes.
  uint8_t lineTable[kLines + 5] = {0, 7, 7, 0x80, 0x80, 0x80, 0x80};
  uint16_t exposure[4] = {0, 0x0210, 0x0220, 0x0230};
  uint8_t image[kLines * kLineBytes] = {};

  uint16_t Run(int resolution = 300, int modeByte = 0xA2) {
    // The fixed arguments are the ones the library-mode test sees logged, apart from the
    // resolution.
    return SC_WaveTest(image, resolution, 4, kLineBytes, pixels, lineTable, kLines, 0x40, 0x70, modeByte, 0x22, 0,
                       0, exposure, 0x80, 64);
  }
};

TEST_F(WaveTestTest, DownloadsTablesOnceThenSkipsAnIdenticalCall) {
  OpenBridge();
  // Enough image bytes for two runs of 24 bytes each.
  device.imageData.assign(2 * kLines * kLineBytes, 0x5C);
  EXPECT_EQ(Run(), kLineBytes);
  EXPECT_EQ(device.written.size(), sizeof lineTable + sizeof pixels);
  EXPECT_EQ(device.registers[10], 0x10);
  // 0x70 | (0x22 >> 2) = 0x70 | 0x08 = 0x78.
  EXPECT_EQ(device.registers[3], 0x70 | (0x22 >> 2));
  EXPECT_EQ(device.registers[25] & 1, 1);
  EXPECT_EQ(image[0], 0x5C);

  device.ForgetCalls();
  EXPECT_EQ(Run(), kLineBytes);
  EXPECT_EQ(device.written.size(), sizeof lineTable + sizeof pixels);  // nothing new
  // An identical second call writes no tables and touches only registers 25 and 4.
  EXPECT_EQ(device.RegisterTraffic(), (Traffic{{25, -1}, {4, 0xB2}, {4, 0x93}, {4, 0x20}, {4, 0}, {25, 1}}));
}

TEST_F(WaveTestTest, WritesOnlyTheRegistersThatChanged) {
  OpenBridge();
  device.imageData.assign(2 * kLines * kLineBytes, 1);
  Run(300);
  device.ForgetCalls();
  exposure[2] = 0x0299;
  // Only exposure[2] changes, from 0x0220 to 0x0299. Its high byte stays 0x02, so the first write
  // after the register 25 read is the changed low byte 0x99, to register 11.
  Run(600);  // another resolution downloads again
  const Traffic traffic = device.RegisterTraffic();
  const Traffic head(traffic.begin(), traffic.begin() + 3);
  EXPECT_EQ(head, (Traffic{{25, -1}, {11, 0x99}, {2, -1}}));
}

TEST_F(WaveTestTest, FailedImageReadIsNoSuccess) {
  OpenBridge();
  // The 12 bytes cover only one of the two lines, so the image read falls short and the call
  // answers 0.
  device.imageData.assign(kLineBytes, 1);  // half the lines
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(device.WritesTo(3).back(), 0x12);
}

TEST_F(WaveTestTest, TheKeyWaveTestKeepsItsOwnMemoryAndResetsTheFrontEnd) {
  OpenBridge();
  device.imageData.assign(2 * kLines * kLineBytes, 1);
  // Marks the key tables for 0x22 at 150 dpi as already loaded, so a first run with register 25 at
  // 1 writes no tables.
  NoteWaveTestNSTables(0x22, 150);  // tables the device layer downloaded itself
  device.registers[25] = 0x01;
  auto run = [&] {
    return SC_WaveTestNS(image, 150, 4, kLineBytes, pixels, lineTable, kLines, 0x41, 0x70, 0x22, 0x22, 0, 0,
                         exposure, 0x80, 64, 1);
  };
  EXPECT_EQ(run(), kLineBytes);
  EXPECT_TRUE(device.written.empty());
  // The two writes of 0 to register 0 come before everything else, ahead of the same register 4
  // sequence the plain wave test uses.
  EXPECT_EQ(device.RegisterTraffic(), (Traffic{{0, 0}, {0, 0}, {25, -1}, {4, 0x32}, {4, 0x13}, {4, 0x20}, {4, 0},
                                               {5, 0x41}, {25, 0x01}}));
  device.ForgetCalls();
  // With register 25 cleared, the run sends all 11 table bytes again.
  device.registers[25] = 0;  // the scanner lost its tables
  EXPECT_EQ(run(), kLineBytes);
  EXPECT_EQ(device.written.size(), sizeof lineTable + sizeof pixels);
}

TEST_F(WaveTestTest, LibraryModeHandsEveryArgumentButTheResolution) {
  // No OpenBridge, so this runs in library mode, and the preset 12 becomes the answer.
  FakePortLibrary::Results()["VxD_WaveTestVxDPart"] = 12;
  EXPECT_EQ(Run(), 12);
  // The image-read set-up is logged first. In the wave test call, pointers log as 1 and the others
  // follow in order: 4, 12, 2 lines, 0x40 = 64, 0x70 = 112, 0xA2 = 162, 0x22 = 34, 0, 0, then 0x80
  // = 128 and 64. The resolution 300 appears only in the image-read set-up.
  EXPECT_EQ(FakePortLibrary::Log(), (Log{"VxD_CmdReadImgInit(0,4,300,-1)",
                                         "VxD_WaveTestVxDPart(1,4,12,1,1,2,64,112,162,34,0,0,1,128,64)"}));
}

TEST_F(PortCommandsTest, BeepProgramsTheSpeakerTimer) {
  FakePortLibrary::Results()["Inportb"] = 0x30;
  SC_Beep(1000, 250);
  // For 1000 Hz the divisor 1193 = 4 * 256 + 169 goes to port 66 low byte first. Port 97 reads the
  // preset 0x30; 51 (0x33) is written to start the tone and 48 to stop it.
  EXPECT_EQ(FakePortLibrary::Log(), (Log{"Outportb(67,182)", "Outportb(66,169)", "Outportb(66,4)", "Inportb(97)",
                                         "Outportb(97,51)", "Inportb(97)", "Outportb(97,48)"}));
  for (uint32_t frequency : {0u, 18u, 1193181u}) {
    FakePortLibrary::Log().clear();
    SC_Beep(frequency, 10);
    // Frequencies outside the range the code accepts touch no port at all.
    EXPECT_TRUE(FakePortLibrary::Log().empty()) << frequency;
  }
  // With the beep switch set, SC_Beep does nothing.
  g_portLibrary.beepSwitch = true;
  SC_Beep(1000, 1);
  EXPECT_TRUE(FakePortLibrary::Log().empty());
}

TEST_F(PortCommandsTest, ImageReadsInBridgeModeAreRawAndStopAfterALoss) {
  OpenBridge();
  EXPECT_EQ(SC_ReadImgInit(2, 100, 600, 1), 1);  // always raw in port mode 4
  device.imageData.assign(300, 0x42);
  uint8_t buffer[100];
  EXPECT_EQ(SC_CmdReadImg(buffer, 100, 100), 100);
  EXPECT_EQ(buffer[99], 0x42);
  // Two short transfers lose data, and the read answers 0.
  device.shortTransfers = {10, 10};
  EXPECT_EQ(SC_CmdReadImg(buffer, 100, 100), 0);
  EXPECT_EQ(SC_CmdReadImg(buffer, 100, 100), 0);  // data was lost: nothing until the next open
  // A fresh open clears the loss state, so reads work again.
  ASSERT_EQ(SC_Open(), 1);
  EXPECT_EQ(SC_CmdReadImg(buffer, 50, 100), 50);
}

TEST_F(PortCommandsTest, ImageReadsGoOnAfterARecoveredError) {
  OpenBridge();
  device.imageData.assign(300, 0x42);
  // A single bad status with this code is recovered, and the read still answers its full length.
  device.badStatuses = 1;
  device.badStatusCode = DC::kBridgeArmRead;
  uint8_t buffer[100];
  EXPECT_EQ(SC_CmdReadImg(buffer, 100, 100), 100);
  device.shortTransfers = {30};
  EXPECT_EQ(SC_CmdReadImg(buffer, 100, 100), 100);
  // Three reads of 100 bytes take all 300 bytes provided, even though the second read met a short
  // transfer of 30.
  EXPECT_EQ(SC_CmdReadImg(buffer, 100, 100), 100);
}

}  // namespace
