// The front-end set-ups of both chip families and the code conversions.
#include "CGammaFilter.h"
#include "DeviceFixture.h"

namespace {

using Calls = std::vector<PortCall>;

// Each helper builds one expected PortCall: the tag string, then the register, then the value
// written, or the byte count for a block transfer, or 0 for a read.
PortCall W(int reg, int value) { return {"w", reg, value}; }
PortCall R(int reg) { return {"r", reg, 0}; }
PortCall Fe(int reg, int value) { return {"fe", reg, value}; }
PortCall Block(int reg, int length) { return {"block", reg, length}; }

class FrontEndTest : public DeviceTest {
 protected:
  // A device connected warm (so the connect's own set-up writes little); the
  // recorded calls are cleared afterwards.
  template <typename D = Device9820>
  std::unique_ptr<D> Connected(const std::string& ini, uint8_t r10 = 0xA1) {
    // Register 10's chip value picks the chip family: the default 0xA1 gives the LM9820 path, 0x81
    // gives the WF8143 (frontEnd 0), and 0x01 gives the LM9800 family.
    port.chipInfo = r10;
    port.regs[2] = 0xA1;
    auto device = Make<D>(ini);
    EXPECT_EQ(1, device->ConnectScanner(0));
    // The calls from the connect are dropped so that Traffic() holds only what the test itself
    // causes.
    port.calls.clear();
    return device;
  }
  // Only these five call kinds are kept, so other recorded kinds such as "auto" moves never reach
  // the comparisons.
  Calls Traffic() const { return port.Filter({"w", "fe", "block", "r", "fr"}); }
};

TEST_F(FrontEndTest, LM9820ColdSetUp) {
  // The ten list values map like this: 1 to 4 go to front-end registers 0 to 3, 5 to 6 and 70 are
  // the three gains, 8 goes to front-end register 7, and 9 and 10 go to registers 18 and 19. The
  // seventh value, 70, is above the largest gain code.
  auto device = Connected(DriverIni("LM9820REG2=1 2 3 4 5 6 70 8 9 10\r\nBkOffset=20 21 22\r\n"));
  // A first argument of 0 is the cold set-up. It adds three gamma tables, the gain writes and a
  // zeroed pixel table after the base writes.
  ASSERT_EQ(1, device->InitChip(0, 0));
  const Calls want = {
      W(18, 9), W(19, 10), Fe(0, 1), Fe(1, 2), Fe(2, 3), Fe(3, 4), Fe(7, 8),
      R(2), Block(21, 3 * 4096),                            // identity gamma tables
      Fe(4, 5), Fe(5, 6), Fe(6, 63), R(2), Block(8, 3 * 2550),  // gains, then the zero pixel table
  };
  EXPECT_EQ(want, Traffic());
  EXPECT_EQ(63, device->gain[2]) << "a gain above the largest code is kept clamped";
  EXPECT_EQ(2, device->blackOffset[0]) << "cold: the list's offsets, not BkOffset";
  std::vector<uint8_t> identity(4096);
  CGammaFilter::CalcTable(identity.data(), 12, 0, 0, 0, 0, 0);
  ASSERT_EQ(8, port.lastBlockReg);
  // The block sent last is the pixel table: 3 planes of 2550 bytes, all zero.
  EXPECT_EQ(std::vector<uint8_t>(3 * 2550, 0), port.lastBlock);
  // Every port open made during the set-up is matched by a close.
  EXPECT_EQ(port.openCount, port.closeCount);
}

TEST_F(FrontEndTest, LM9820WarmSetUpAndStoredOffsets) {
  // BkOffset holds only two numbers, so front-end register 3 keeps the list's 4. The warm set-up
  // writes no gains, but gain[1] still takes VGA's 31.
  auto device = Connected(DriverIni("LM9820REG2=1 2 3 4 5 6 7 8 9 10\r\nBkOffset=20 21\r\nVGA=30 31 32\r\n"));
  ASSERT_EQ(1, device->InitChip(1, 0));
  const Calls warm = {W(18, 9), W(19, 10), Fe(0, 1), Fe(1, 20), Fe(2, 21), Fe(3, 4), Fe(7, 8)};
  EXPECT_EQ(warm, Traffic()) << "a missing BkOffset number keeps the list's";
  EXPECT_EQ(31, device->gain[1]);

  port.calls.clear();
  device->blackOffset[0] = 40, device->blackOffset[1] = 41, device->blackOffset[2] = 42;
  // A second argument of 1 writes the offsets stored in blackOffset instead of those from the list
  // or BkOffset.
  ASSERT_EQ(1, device->InitChip(1, 1));
  const Calls stored = {W(18, 9), W(19, 10), Fe(0, 1), Fe(1, 40), Fe(2, 41), Fe(3, 42), Fe(7, 8)};
  EXPECT_EQ(stored, Traffic());
}

TEST_F(FrontEndTest, HardwareGammaFromTheModelKeys) {
  // The five HwGamma2 numbers are the last five CalcTable arguments for plane 2. The two other
  // planes' tables stay at the identity curve.
  auto device = Connected(DriverIni("HwGamma2=10 20 0 15 100\r\n"));
  std::vector<uint8_t> plain(4096), curve(4096);
  CGammaFilter::CalcTable(plain.data(), 12, 0, 0, 0, 0, 0);
  CGammaFilter::CalcTable(curve.data(), 12, 10, 20, 0, 15, 100);
  ASSERT_EQ(1, device->DownloadHwGamma(0));
  ASSERT_EQ(21, port.lastBlockReg);
  ASSERT_EQ(3u * 4096, port.lastBlock.size());
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), port.lastBlock.begin()));
  EXPECT_TRUE(std::equal(curve.begin(), curve.end(), port.lastBlock.begin() + 4096));
  // This check makes sure the curve really differs from the identity, so the two block comparisons
  // above can tell the tables apart.
  EXPECT_NE(plain, curve);
}

TEST_F(FrontEndTest, WF8143SetUp) {
  auto device = Connected(DriverIni("WF8143REG2=1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\r\n"), 0x81);
  ASSERT_EQ(0, device->frontEnd);
  ASSERT_EQ(1, device->InitChip(1, 0));
  // Values 19 and 20 go to registers 18 and 19. Front-end registers 1, 2, 3 and 5 take list values
  // 2, 3, 4 and 6. Registers 35 and 39 take values 10 and 14.
  const Calls warm = {W(18, 19), W(19, 20), Fe(1, 2), Fe(2, 3), Fe(3, 4), Fe(5, 6), Fe(35, 10), Fe(39, 14)};
  EXPECT_EQ(warm, Traffic());
  EXPECT_EQ(17, device->gain[2]);
  EXPECT_EQ(18, device->feControl);

  port.calls.clear();
  // With a 10-bit ADC each gamma table is 1024 bytes, so the cold block is 3 × 1024.
  device->caps.AdcBits = 10;
  ASSERT_EQ(1, device->InitChip(0, 0));
  // The cold set-up writes 0 to front-end register 5 instead of the list's 6, and writes feControl
  // (18) to front-end register 43 after the gamma tables.
  const Calls cold = {W(18, 19), W(19, 20), Fe(1, 2), Fe(2, 3), Fe(3, 4), Fe(5, 0), Fe(35, 10), Fe(39, 14),
                      R(2), Block(21, 3 * 1024), Fe(43, 18), R(2), Block(8, 3 * 2550)};
  EXPECT_EQ(cold, Traffic());
}

// The [KV07] section maps entry 33 to the VS600 model section, which holds a two-value LM9801
// list.
const char kLM9801Ini[] = "[KV07]\r\n33=VS600\r\n[VS600]\r\nLM9801REG2=1 2\r\n";

TEST_F(FrontEndTest, LM9801SetUps) {
  port.regs[5] = 0x04;  // sensor type 2, LM9801 front end
  // Chip info 0x01 together with register 5's bits gives chip id 0x21.
  auto device = Connected<Device9800>(kLM9801Ini, 0x01);
  ASSERT_EQ(0x21, device->ChipId());
  ASSERT_EQ(1, device->InitChip(1, 0));
  const Calls warm = {Fe(0, 1), Fe(1, 2), Fe(2, 0xF4), Fe(3, 0x02), Fe(4, 0x0F)};
  EXPECT_EQ(warm, Traffic()) << "the key replaces the first two values of the built-in list";

  port.calls.clear();
  ASSERT_EQ(1, device->InitChip(0, 0));
  // The cold LM9801 set-up sends no gamma tables. It zeroes front-end registers 5 to 7, reads
  // register 6 back, writes 0x80 to it, then sends the pixel table.
  const Calls cold = {Fe(0, 1), Fe(1, 2), Fe(2, 0xF4), Fe(3, 0x02), Fe(4, 0x0F), Fe(5, 0), Fe(6, 0), Fe(7, 0),
                      {"fr", 6, 0}, Fe(6, 0x80), R(2), Block(8, 3 * 2550)};
  EXPECT_EQ(cold, Traffic());
}

TEST_F(FrontEndTest, GainAndOffsetCodes) {
  auto lm9820 = Connected(DriverIni(""));
  struct Gain {
    double value, reference;
    int code;
  };
  // Each entry is value, reference and expected code. Ratios of 3 and 4 both give the largest
  // code, 31, and a ratio of 0.5 gives 0.
  const Gain gains[] = {{100, 100, 0}, {110, 100, 1}, {200, 100, 15}, {300, 100, 31},
                        {400, 100, 31}, {50, 100, 0},  {1.5, 0, 7}};
  for (const Gain& g : gains) EXPECT_EQ(g.code, lm9820->GainToCode(g.value, g.reference)) << g.value << "/" << g.reference;
  // The offset code is (value / reference − 1) × 128, so 245/200 gives 0.225 × 128 and 100/200
  // gives −0.5 × 128. A zero reference gives 255.
  EXPECT_DOUBLE_EQ(0.225 * 128, lm9820->OffsetToCode(245, 200));
  EXPECT_DOUBLE_EQ(-0.5 * 128, lm9820->OffsetToCode(100, 200));
  EXPECT_EQ(255, lm9820->OffsetToCode(245, 0));

  lm9820->frontEnd = 0;
  EXPECT_EQ(0, lm9820->GainToCode(300, 100)) << "no gain codes for the WF8143";

  port.regs[5] = 0x04;
  auto lm9801 = Connected<Device9800>(kLM9801Ini, 0x01);
  EXPECT_EQ(0, lm9801->GainToCode(300, 100));
  // The LM9801 uses the same ratio but a scale of about 131.28 instead of 128.
  EXPECT_DOUBLE_EQ(0.225 * 131.28205128205127, lm9801->OffsetToCode(245, 200));
}

TEST_F(FrontEndTest, CisLeds) {
  auto device = Connected(DriverIni(""));
  ASSERT_EQ(1, device->CisLEDon(1, 0, 1));
  // Switching the LED on writes 0x40 and then 0x10 to register 3.
  EXPECT_EQ((Calls{W(3, 0x40), W(3, 0x10)}), Traffic());
  port.openFails = true;
  // When the port cannot be opened, CisLEDon returns 0.
  EXPECT_EQ(0, device->CisLEDon(1, 1, 1));
}

}  // namespace
