/*
 * Tests CPortProto against a FakeBridgeDevice plugged into the shared TheBridge() transport, in
 * bridge mode, with base 0x378 and a fake tick clock. The tests cover the virtual table order,
 * refused opens, and scanner selection through the wake-up pulse train, including the alternate
 * form for scanners with two registers behind register 2. They also cover the register test's seed
 * arithmetic, the lock-out after a silent scanner, EPP register and block cycles, and clearing of
 * the failure flag. Wake-up traffic is checked by cutting the fake's call record at switches to
 * the idle mode.
 */
#include "CPortProto.h"

#include <gtest/gtest.h>

#include <cstring>

#include "DeviceContract.h"
#include "BridgeTransport.h"
#include "FakeBridgeDevice.h"
#include "PortIo.h"

namespace DC = DeviceContract;

namespace {

// A global clock that tests move forward; it is never reset between tests.
uint32_t g_now = 50000;
uint32_t FakeTick() { return g_now; }

using Writes = std::vector<std::pair<int, int>>;  // {bridge register, value}

// The wake-up as the port sees it: the start (data 0, control 0 then 4,
// data 2), then per bit two clock pulses on data bit 7 carrying it in bit 0;
// the last pulse leaves the clock high.
Writes ExpectedWakeUp(const uint8_t* first, bool alternate) {
  Writes w;
  // The alternate form writes 0 to the address register and then to the data register before the
  // common start.
  if (alternate) w = {{1, 0}, {0, 0}};  // register 0 := 0 first
  w.insert(w.end(), {{0, 0}, {2, 0}, {2, 4}, {0, 2}});
  for (int i = 0; i < 20; ++i) {
    bool bit = i < 10 ? first[i] != 0 : DC::kSecondWakeUp[i - 10] != 0;
    // The alternate form inverts bits 7 to 9 of the first sequence.
    if (alternate && i >= 7 && i < 10) bit = !bit;
    // Bit 1 stays set and the data bit rides in bit 0. Two rising edges per bit give 20 × 2 = 40
    // pulses, the fake's full wake-up.
    const int a = 2 | bit;
    w.insert(w.end(), {{0, a}, {0, a | 0x80}, {0, a}, {0, a | 0x80}});
    // Between bits the clock drops once more. After the 20th bit it stays high.
    if (i < 19) w.push_back({0, a});
  }
  return w;
}

// The port writes between the n-th switch to the idle mode and the next
// write to the bridge's mode register.
Writes WakeUpWrites(const FakeBridgeDevice& device, int n) {
  Writes w;
  int idles = 0;
  bool inside = false;
  for (const auto& c : device.calls) {
    if (c.code != DC::kBridgeWriteRegister) continue;
    if (c.high == 3) {
      // Every write to register 3 closes the window. The window reopens only at a write of 0x02,
      // and idles is counted only for such writes.
      inside = c.low == 0x02 && ++idles == n;
      continue;
    }
    if (inside) w.push_back({c.high, c.low});
  }
  return w;
}

class CPortProtoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared bridge's device io is swapped for the fake and restored in TearDown. Clearing the
    // failure flag keeps a flag from an earlier test out of this one.
    saved_ = TheBridge().DeviceIo();
    TheBridge().SetDeviceIo(&device);
    TheBridge().ClearFailure();
    SetBridgeMode(true);
    proto.SetBase(0x378);
    proto.SetSwitchCode(DC::kSelectSeq9820);
    proto.SetTickSource(FakeTick);
    // Register 2 holds a known value that the register test and alternate access must put back.
    device.registers[2] = 0x21;
  }
  void TearDown() override {
    SetBridgeMode(false);
    TheBridge().SetDeviceIo(saved_);
  }

  FakeBridgeDevice device;
  CPortProto proto;

 private:
  BridgeDeviceIo* saved_ = nullptr;
};

// The virtual-table slot of a member function: in this compiler's ABI a
// pointer to a virtual member holds 1 + its byte offset in the table.
template <typename Member>
int Slot(Member member) {
  struct {
    uintptr_t pointer;
    ptrdiff_t adjust;
  } parts;
  static_assert(sizeof member == sizeof parts, "pointer to member layout");
  std::memcpy(&parts, &member, sizeof parts);
  // A virtual member has an odd pointer. For example, on a 64-bit build slot 3 is stored as 25,
  // and (25 - 1) / 8 = 3. A non-virtual member gives -1.
  return parts.pointer & 1 ? static_cast<int>((parts.pointer - 1) / sizeof(void*)) : -1;
}

TEST(CPortProtoLayoutTest, VirtualOperationsKeepTheirTableOrder) {
  using B = CPortProtoBase;
  const int slots[] = {
      Slot(&B::SetTimeout), Slot(&B::SetBase),   Slot(&B::Open),      Slot(&B::Close),     Slot(&B::Spare5),
      Slot(&B::Read),       Slot(&B::Read1),     Slot(&B::Write),     Slot(&B::Write1),    Slot(&B::CmdRead),
      Slot(&B::Cmd2Read),   Slot(&B::CmdRead1),  Slot(&B::CmdRead2),  Slot(&B::CmdWrite),  Slot(&B::Cmd2Write),
      Slot(&B::CmdWrite1),  Slot(&B::Spare17),   Slot(&B::Spare18),   Slot(&B::Spare19),   Slot(&B::Spare20),
      Slot(&B::Spare21),    Slot(&CPortProto::RawRegisterRead),       Slot(&CPortProto::RawRegisterWrite),
      Slot(&CPortProto::ReleaseBridge),
  };
  // Slot i must sit at index i, so any virtual added or moved before RawRegisterRead,
  // RawRegisterWrite or ReleaseBridge fails this test.
  for (int i = 0; i < static_cast<int>(sizeof slots / sizeof slots[0]); ++i) EXPECT_EQ(slots[i], i);
}

TEST_F(CPortProtoTest, RefusesAnotherBaseOrAnotherModelWithoutTouchingTheBridge) {
  // A base of 0x278, or another model's switch code, is refused before any device name is tried.
  proto.SetBase(0x278);
  EXPECT_EQ(proto.Open(), 0);
  proto.SetBase(0x378);
  proto.SetSwitchCode(DC::kSelectSeq9800);
  EXPECT_EQ(proto.Open(), 0);
  EXPECT_TRUE(device.opened.empty());
}

TEST_F(CPortProtoTest, NormalScannerIsSelectedOnceAndStaysOpen) {
  ASSERT_EQ(proto.Open(), 1);
  EXPECT_FALSE(proto.Alternate());
  EXPECT_EQ(device.wakeUps, 1);
  // A normal scanner answers the first wake-up, which follows the second switch to idle mode, and
  // leaves the bridge in mode 0x12.
  EXPECT_EQ(WakeUpWrites(device, 2), ExpectedWakeUp(DC::kSelectSeq9820, false));
  EXPECT_EQ(device.mode, 0x12);
  EXPECT_EQ(proto.Close(), 1);

  device.ForgetCalls();
  // The second Open sends no reset and writes no mode.
  EXPECT_EQ(proto.Open(), 1);  // fast path: still selected
  EXPECT_EQ(device.wakeUps, 1);
  EXPECT_TRUE(device.CallsOf(DC::kBridgeReset).empty());
  EXPECT_TRUE(device.WritesTo(3).empty());
}

TEST_F(CPortProtoTest, TwoRegisterScannerAnswersTheAlternateWakeUp) {
  device.scanner = FakeBridgeDevice::Scanner::kTwoRegisters;
  device.registers[25] = 0x40;
  ASSERT_EQ(proto.Open(), 1);
  EXPECT_TRUE(proto.Alternate());
  // The normal wake-up goes unanswered, so a second, alternate one follows the third switch to
  // idle mode.
  EXPECT_EQ(device.wakeUps, 2);
  EXPECT_EQ(WakeUpWrites(device, 3), ExpectedWakeUp(DC::kSelectSeq9820, true));
  EXPECT_EQ(device.registers[2], 0x21);  // the register test puts both back
  EXPECT_EQ(device.registers[25], 0x40);
}

TEST_F(CPortProtoTest, RegisterTestTakesTheNextFreeValuesFromItsSeed) {
  device.scanner = FakeBridgeDevice::Scanner::kTwoRegisters;
  ASSERT_EQ(proto.Open(), 1);
  device.registers[2] = 127;
  device.registers[25] = 128;
  device.ForgetCalls();
  proto.SetSeed(0);
  EXPECT_EQ(proto.RegisterTest(), 1);
  const Writes traffic = device.RegisterTraffic();
  // Reads of registers 2 and 25 through the pairing, two test writes, an address-0 write that
  // restarts the pairing, two more reads, and the originals 127 and 128 written back.
  const Writes expected = {{2, -1}, {2, -1}, {2, 129}, {2, 130}, {0, 0}, {2, -1}, {2, -1}, {2, 127}, {2, 128}};
  EXPECT_EQ(traffic, expected);
  EXPECT_EQ(proto.Seed(), 129);
  EXPECT_EQ(device.registers[2], 127);
  EXPECT_EQ(device.registers[25], 128);

  // The seed is byte arithmetic, so 255 wraps to 0.
  proto.SetSeed(255);  // byte arithmetic: the seed wraps to 0
  proto.RegisterTest();
  EXPECT_EQ(proto.Seed(), 0);
}

TEST_F(CPortProtoTest, SilentScannerLocksOpenFor2000Ms) {
  device.scanner = FakeBridgeDevice::Scanner::kSilent;
  // Both wake-up forms go unanswered. For 1999 ms afterwards, Open fails without touching the
  // device; at 2000 ms it tries both forms again.
  EXPECT_EQ(proto.Open(), 0);
  EXPECT_EQ(device.wakeUps, 2);
  device.ForgetCalls();
  g_now += 1999;
  EXPECT_EQ(proto.Open(), 0);
  EXPECT_TRUE(device.opened.empty());
  g_now += 1;
  EXPECT_EQ(proto.Open(), 0);
  EXPECT_EQ(device.wakeUps, 4);
}

TEST_F(CPortProtoTest, AlternateAccessReachesRegister25ThroughRegister2) {
  device.scanner = FakeBridgeDevice::Scanner::kTwoRegisters;
  device.registers[25] = 0x11;
  ASSERT_EQ(proto.Open(), 1);
  device.ForgetCalls();
  proto.CmdWrite1(25, 0x77);
  // Register 25 is reached by the second access through register 2. Register 2 gets its own 0x21
  // back first.
  EXPECT_EQ(device.RegisterTraffic(), (Writes{{2, -1}, {2, -1}, {2, 0x21}, {2, 0x77}}));
  EXPECT_EQ(device.registers[25], 0x77);
  EXPECT_EQ(proto.CmdRead1(25), 0x77);
  EXPECT_EQ(proto.CmdRead1(2), 0x21);
  proto.CmdWrite1(2, 0xA1);
  EXPECT_EQ(device.registers[2], 0xA1);
  EXPECT_EQ(device.registers[25], 0x77);
}

TEST_F(CPortProtoTest, RegisterAndBlockAccessAreEppCycles) {
  ASSERT_EQ(proto.Open(), 1);
  device.registers[8] = 0x34;
  device.ForgetCalls();
  proto.CmdWrite1(9, 0x80);
  EXPECT_EQ(proto.CmdRead1(8), 0x34);
  proto.Cmd2Write(0, 5, 6);
  EXPECT_EQ(device.RegisterTraffic(), (Writes{{9, 0x80}, {8, -1}, {0, 5}, {0, 6}}));

  device.ForgetCalls();
  proto.Cmd2Read(1, 3);
  EXPECT_EQ(device.WritesTo(2), std::vector<uint8_t>{0x34});

  device.imageData.assign(40, 3);
  uint8_t buffer[40];
  EXPECT_EQ(proto.CmdRead(1, buffer, 40), 40);
  device.imageData.assign(40, 3);
  // Two short transfers of 10 bytes make CmdRead return 0 rather than a partial count.
  device.shortTransfers = {10, 10};
  EXPECT_EQ(proto.CmdRead(1, buffer, 40), 0);
  EXPECT_EQ(proto.CmdWrite(6, buffer, 40), 40);
  EXPECT_EQ(device.written.size(), 40u);
}

TEST_F(CPortProtoTest, OpenClearsAnEarlierFailure) {
  ASSERT_EQ(proto.Open(), 1);
  // Three failing reads set the bridge's failure flag. A later Open must clear it.
  device.badStatuses = 3;
  device.badStatusCode = DC::kBridgeReadRegister;
  proto.CmdRead1(5);
  ASSERT_TRUE(TheBridge().Failed());
  EXPECT_EQ(proto.Open(), 1);
  EXPECT_FALSE(TheBridge().Failed());
}

TEST_F(CPortProtoTest, ReleaseBridgeIdlesAndResetsTheBridge) {
  ASSERT_EQ(proto.Open(), 1);
  device.ForgetCalls();
  EXPECT_EQ(proto.ReleaseBridge(), 1);
  EXPECT_EQ(device.WritesTo(3), std::vector<uint8_t>{0x02});
  // Releasing writes control 0 and then 4, after the idle mode and before the reset.
  EXPECT_EQ(device.WritesTo(2), (std::vector<uint8_t>{0, 4}));
  EXPECT_EQ(device.CallsOf(DC::kBridgeReset).size(), 1u);
  EXPECT_FALSE(proto.IsOpen());
}

}  // namespace
