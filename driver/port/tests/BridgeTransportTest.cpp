/*
 * Drives BridgeTransport over a FakeBridgeDevice. The tests check the control record sent for each
 * port offset, the order in which device and pipe names are tried, and how bulk transfers are
 * split into chunks. They also check retries with reset and mode restore, recovery from short
 * transfers, and when the failure flag is set. The fixture gives each test a fresh fake and a
 * transport bound to it. The tests inspect the fake's call record, the armed lengths and the
 * register writes.
 */
#include "BridgeTransport.h"

#include <gtest/gtest.h>

#include <numeric>

#include "DeviceContract.h"
#include "FakeBridgeDevice.h"

namespace DC = DeviceContract;

namespace {

class BridgeTransportTest : public ::testing::Test {
 protected:
  FakeBridgeDevice device;
  BridgeTransport bridge{&device};
};

TEST_F(BridgeTransportTest, PortOffsetsMapToBridgeRegisters) {
  // Offsets 0 to 6 map to bridge registers 0, 4, 2, 1, 0, 3 and 5, so offsets 0 and 4 both reach
  // register 0. Each write sends the value in the low word and the register in the high word; each
  // read sends a low word of 0.
  const int mapped[] = {0, 4, 2, 1, 0, 3, 5};
  for (int offset = 0; offset < 7; ++offset) {
    device.ForgetCalls();
    bridge.BridgeWritePort(offset, 0x5A);
    bridge.BridgeReadPort(offset);
    ASSERT_EQ(device.calls.size(), 2u) << offset;
    EXPECT_EQ(device.calls[0].code, DC::kBridgeWriteRegister);
    EXPECT_EQ(device.calls[0].high, mapped[offset]) << offset;
    EXPECT_EQ(device.calls[0].low, 0x5A);
    EXPECT_EQ(device.calls[1].code, DC::kBridgeReadRegister);
    EXPECT_EQ(device.calls[1].high, mapped[offset]) << offset;
    EXPECT_EQ(device.calls[1].low, 0);
  }
  // Offsets outside 0 to 6, including a raw base such as -0x378, read as 0 and never open the
  // device.
  for (int offset : {-1, 7, 8, -0x378}) {
    device.ForgetCalls();
    bridge.BridgeWritePort(offset, 1);
    EXPECT_EQ(bridge.BridgeReadPort(offset), 0) << offset;
    EXPECT_TRUE(device.opened.empty()) << offset;
  }
}

TEST_F(BridgeTransportTest, PacksEachControlRecord) {
  bridge.BridgeWritePort(2, 0x34);
  bridge.BridgeReadPort(1);
  bridge.BridgeReset();
  bridge.CountRequest();
  // 0x10001 bytes are read as chunks of 0xFFFF and 2. The block is bracketed by mode 0x16 before
  // it and 0x12 after it, both written to register 3.
  uint8_t buffer[0x10001] = {};
  device.imageData.assign(sizeof buffer, 7);
  bridge.BridgeBulkTransfer(true, 0x10001, buffer);
  const std::vector<FakeBridgeDevice::Call> expected = {
      {DC::kBridgeWriteRegister, 0x34, 2}, {DC::kBridgeReadRegister, 0, 4}, {DC::kBridgeReset, 0, 0},
      {DC::kBridgeLastCount, 0, 0},        {DC::kBridgeWriteRegister, 0x16, 3}, {DC::kBridgeArmRead, 0xFFFF, 0},
      {DC::kBridgeArmRead, 2, 0},          {DC::kBridgeWriteRegister, 0x12, 3},
  };
  ASSERT_EQ(device.calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(device.calls[i].code, expected[i].code) << i;
    EXPECT_EQ(device.calls[i].low, expected[i].low) << i;
    EXPECT_EQ(device.calls[i].high, expected[i].high) << i;
  }
  device.ForgetCalls();
  std::vector<uint8_t> big(0x30000);
  bridge.BridgeBulkTransfer(false, 0x30000, big.data());
  ASSERT_EQ(device.CallsOf(DC::kBridgeArmWrite).size(), 4u);
  // 0x30000 bytes need four chunks: three of 0xFFFF (0x2FFFD) leave 3.
  EXPECT_EQ(device.CallsOf(DC::kBridgeArmWrite)[3].low, 3);  // 0x30000 = 3 * 0xFFFF + 3
}

TEST_F(BridgeTransportTest, TriesDeviceNamesInOrderAndOpensThatUnitsPipes) {
  // Unit 2 is the first unit that exists, after units 0 and 1 fail. Its two pipes are then opened,
  // PIPE01 before PIPE00, which leaves three handles open.
  device.names = {"\\\\.\\PV8630002", "\\\\.\\PV8630002\\PIPE01", "\\\\.\\PV8630002\\PIPE00"};
  ASSERT_TRUE(bridge.OpenBridgeDevice());
  const std::vector<std::string> expected = {"\\\\.\\PV8630000", "\\\\.\\PV8630001", "\\\\.\\PV8630002",
                                             "\\\\.\\PV8630002\\PIPE01", "\\\\.\\PV8630002\\PIPE00"};
  EXPECT_EQ(device.opened, expected);
  EXPECT_EQ(device.openHandles, 3);
  bridge.CloseBridgeDevice();
  EXPECT_EQ(device.openHandles, 0);

  device.ForgetCalls();
  device.names = {"\\\\.\\PV8630000", "\\\\.\\PV8630000\\0\\0\\0\\1", "\\\\.\\PV8630000\\0\\0\\0\\0"};
  // In Windows 95 mode the pipes go by the numbered sub-names, and the last name opened is the
  // \0\0\0\0 one.
  bridge.SetWindows95(true);
  ASSERT_TRUE(bridge.OpenBridgeDevice());
  EXPECT_EQ(device.opened.back(), "\\\\.\\PV8630000\\0\\0\\0\\0");
  bridge.CloseBridgeDevice();
}

TEST_F(BridgeTransportTest, WithoutDeviceEveryRequestReturnsZero) {
  // With no names, nothing opens, so requests return 0 or false without any control call, and the
  // failure flag stays clear.
  device.names.clear();
  EXPECT_EQ(bridge.BridgeReadPort(4), 0);
  uint8_t buffer[16];
  EXPECT_FALSE(bridge.BridgeBulkTransfer(true, sizeof buffer, buffer));
  EXPECT_FALSE(bridge.OpenCheck());
  EXPECT_TRUE(device.calls.empty());
  EXPECT_FALSE(bridge.Failed());
}

TEST_F(BridgeTransportTest, FailedPipeOpenClosesWhatIsOpenAndSetsTheFailureFlag) {
  // Each of the two pipes is left out in turn. The handles already open must be closed again, and
  // the flag must be set.
  for (const char* missing : {"\\\\.\\PV8630000\\PIPE01", "\\\\.\\PV8630000\\PIPE00"}) {
    FakeBridgeDevice fake;
    fake.names.erase(missing);
    BridgeTransport transport(&fake);
    EXPECT_FALSE(transport.OpenBridgeDevice()) << missing;
    EXPECT_EQ(fake.openHandles, 0) << missing;
    EXPECT_TRUE(transport.Failed()) << missing;
  }
}

TEST_F(BridgeTransportTest, BulkTransfersGoInChunksOfAtMost0xFFFF) {
  struct Case {
    int length;
    std::vector<uint32_t> chunks;
  } cases[] = {{0x1FFFE, {0xFFFF, 0xFFFF}}, {0x10000, {0xFFFF, 1}}, {0xFFFF, {0xFFFF}}, {5, {5}}, {0, {}}};
  for (const Case& c : cases) {
    device.ForgetCalls();
    // One byte more than the length is allocated; its 0xEE must survive, which shows the transfer
    // never writes past length.
    std::vector<uint8_t> data(c.length + 1);
    std::iota(data.begin(), data.end(), 0);
    device.imageData.assign(data.begin(), data.end() - 1);
    std::vector<uint8_t> buffer(c.length + 1, 0xEE);
    EXPECT_TRUE(bridge.BridgeBulkTransfer(true, c.length, buffer.data())) << c.length;
    EXPECT_EQ(device.armed, c.chunks) << c.length;
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end() - 1, data.begin())) << c.length;
    EXPECT_EQ(buffer.back(), 0xEE) << c.length;
    EXPECT_EQ(device.WritesTo(3), (std::vector<uint8_t>{0x16, 0x12})) << c.length;
  }
}

TEST_F(BridgeTransportTest, RetriedRequestResetsRestoresTheModeAndLosesNothing) {
  bridge.SetBridgeMode(0x12);
  device.ForgetCalls();
  // One bad status gives: read, reset, restore mode 0x12, read again — four calls. The answer 0x78
  // is the fake's status while no scanner is selected.
  device.badStatuses = 1;
  EXPECT_EQ(bridge.BridgeReadPort(1), 0x78);
  ASSERT_EQ(device.calls.size(), 4u);
  EXPECT_EQ(device.calls[0].code, DC::kBridgeReadRegister);
  EXPECT_EQ(device.calls[1].code, DC::kBridgeReset);
  EXPECT_EQ(device.WritesTo(3), std::vector<uint8_t>{0x12});
  EXPECT_EQ(device.calls[3].code, DC::kBridgeReadRegister);
  EXPECT_FALSE(bridge.Failed());
  EXPECT_EQ(bridge.Retries(BridgeTransport::kControlRetry), 1);

  device.ForgetCalls();
  // Three bad statuses on reads alone use up all three attempts, and the flag is then set.
  device.badStatuses = 3;
  device.badStatusCode = DC::kBridgeReadRegister;
  bridge.BridgeReadPort(1);
  EXPECT_EQ(device.CallsOf(DC::kBridgeReadRegister).size(), 3u);
  EXPECT_TRUE(bridge.Failed());
}

// A reset that fails between two attempts is no failure of a request that
// then succeeds: the image data that follows must still be read.
TEST_F(BridgeTransportTest, FailedResetInsideARetryLeavesTheFlagToTheRetriedRequest) {
  bridge.SetBridgeMode(0x12);
  device.badStatuses = 3;  // the read and both resets between its attempts
  EXPECT_EQ(bridge.BridgeReadPort(1), 0x78);
  // Two bad statuses go to the resets between the read attempts, so two reset retries are counted.
  EXPECT_EQ(bridge.Retries(BridgeTransport::kResetRetry), 2);
  EXPECT_FALSE(bridge.Failed());

  std::vector<uint8_t> data(300, 7), buffer(300, 0);
  device.imageData.assign(data.begin(), data.end());
  device.shortTransfers = {120};
  // Recovering from the short read of 120 runs into two failing resets. The retry count is
  // cumulative: 2 from before plus 2 here gives 4. The data must still arrive whole.
  device.badStatuses = 2;
  device.badStatusCode = DC::kBridgeReset;
  EXPECT_TRUE(bridge.BridgeBulkTransfer(true, 300, buffer.data()));
  EXPECT_EQ(buffer, data);
  EXPECT_EQ(bridge.Retries(BridgeTransport::kResetRetry), 4);
  EXPECT_FALSE(bridge.Failed());
}

TEST_F(BridgeTransportTest, WritesToTheModeRegisterDoNotRestoreTheMode) {
  bridge.SetBridgeMode(0x12);
  device.ForgetCalls();
  device.badStatuses = 1;
  // Offset 5 is register 3 itself, so the retried write sets mode 0x02 again instead of restoring
  // 0x12.
  bridge.BridgeWritePort(5, 0x02);
  EXPECT_EQ(device.WritesTo(3), (std::vector<uint8_t>{0x02, 0x02}));
}

TEST_F(BridgeTransportTest, RetryInsideABlockRestoresTheBlockMode) {
  device.imageData.assign(100, 1);
  device.badStatuses = 1;
  // The failed arm happens inside the block, so the restore writes the block mode 0x16 before the
  // closing 0x12.
  device.badStatusCode = DC::kBridgeArmRead;
  uint8_t buffer[100];
  EXPECT_TRUE(bridge.BridgeBulkTransfer(true, 100, buffer));
  EXPECT_EQ(device.WritesTo(3), (std::vector<uint8_t>{0x16, 0x16, 0x12}));
  EXPECT_FALSE(bridge.Failed());
}

TEST_F(BridgeTransportTest, ShortReadIsRecoveredOnceWithinTheBuffer) {
  std::vector<uint8_t> data(300);
  std::iota(data.begin(), data.end(), 0);
  device.imageData.assign(data.begin(), data.end());
  // 120 of 300 bytes arrive. The transport asks for the last count once, then arms the remaining
  // 180 and reads them into the same buffer.
  device.shortTransfers = {120};
  std::vector<uint8_t> buffer(301, 0xEE);
  EXPECT_TRUE(bridge.BridgeBulkTransfer(true, 300, buffer.data()));
  EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
  EXPECT_EQ(buffer[300], 0xEE);
  EXPECT_EQ(device.armed, (std::vector<uint32_t>{300, 180}));
  EXPECT_EQ(device.CallsOf(DC::kBridgeLastCount).size(), 1u);
  EXPECT_FALSE(bridge.Failed());

  device.imageData.assign(data.begin(), data.end());
  // A second short transfer during the recovery fails the request, and the guard byte still stays
  // unwritten.
  device.shortTransfers = {120, 10};
  EXPECT_FALSE(bridge.BridgeBulkTransfer(true, 300, buffer.data()));
  EXPECT_TRUE(bridge.Failed());
  EXPECT_EQ(buffer[300], 0xEE);
}

TEST_F(BridgeTransportTest, ShortWriteThatStaysShortFailsAndSetsTheFlag) {
  std::vector<uint8_t> data(200, 9);
  // A write cut to 50 bytes is completed by one follow-up transfer. A follow-up of 0 bytes fails
  // the request and sets the flag.
  device.shortTransfers = {50};
  EXPECT_TRUE(bridge.BridgeBulkTransfer(false, 200, data.data()));
  EXPECT_EQ(device.written.size(), 200u);
  EXPECT_FALSE(bridge.Failed());

  device.shortTransfers = {50, 0};
  EXPECT_FALSE(bridge.BridgeBulkTransfer(false, 200, data.data()));
  EXPECT_TRUE(bridge.Failed());
}

TEST_F(BridgeTransportTest, OpenCheckResetsAndIdlesTheBridge) {
  // OpenCheck performs exactly one reset and one write of the idle mode 0x02, then closes every
  // handle it opened.
  ASSERT_TRUE(bridge.OpenCheck());
  ASSERT_EQ(device.calls.size(), 2u);
  EXPECT_EQ(device.calls[0].code, DC::kBridgeReset);
  EXPECT_EQ(device.WritesTo(3), std::vector<uint8_t>{0x02});
  EXPECT_EQ(device.openHandles, 0);
}

}  // namespace
