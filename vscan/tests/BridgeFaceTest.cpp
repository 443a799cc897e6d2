/*
 * Drives a BridgeFace through eight-byte control records the way a driver would. It covers bridge
 * register reads and writes, the wake-up clocked on the data and control registers, and scanner
 * register access through an address write to register 1 followed by data on register 0. It also
 * covers bulk transfers, which need block mode and an armed count. Each test owns a fresh
 * ScannerModel under the face, so checks can look past the face at port selection and register
 * latches. Injected faults shorten bulk reads or fail a chosen request code.
 */
#include "BridgeFace.h"

#include <gtest/gtest.h>

#include <vector>

#include "DeviceContract.h"

using namespace DeviceContract;

namespace {

class BridgeFaceTest : public ::testing::Test {
 protected:
  uint32_t Request(uint32_t code, uint16_t low, uint16_t high, uint8_t* byte = nullptr) {
    // Record layout: bytes 0-1 hold the low word and bytes 2-3 the high word, little-endian.
    // Control writes back into the same record, leaving a read result in byte 0 and the status in
    // bytes 4-7. For example, Request(kBridgeWriteRegister, 0x55, 3) sends {0x55, 0, 3, 0, 0, 0,
    // 0, 0}.
    uint8_t record[8] = {uint8_t(low), uint8_t(low >> 8), uint8_t(high), uint8_t(high >> 8), 0, 0, 0, 0};
    face.Control(code, record);
    if (byte) *byte = record[0];
    // record[7] is widened to uint32_t before the shift by 24, because a promoted int could not
    // hold a set top bit.
    return record[4] | record[5] << 8 | record[6] << 16 | uint32_t(record[7]) << 24;
  }
  // The value travels in the low word and the register number in the high word; a nonzero status
  // fails the test.
  void Write(int reg, uint8_t value) { ASSERT_EQ(Request(kBridgeWriteRegister, value, reg), 0u); }
  uint8_t Read(int reg) {
    uint8_t byte = 0;
    EXPECT_EQ(Request(kBridgeReadRegister, 0, reg, &byte), 0u);
    return byte;
  }
  // The wake-up on the data and control lines, as the driver clocks it in.
  void WakeUp(bool alternate) {
    // The ports are set up before any bit: idle mode, data and control cleared, then control 4 and
    // data 2. Control 4 is what a later Write(2, 0) clears to deselect the scanner.
    Write(3, kBridgeModeIdle);
    Write(0, 0);
    Write(2, 0);
    Write(2, 4);
    Write(0, 2);
    for (int i = 0; i < 20; ++i) {
      // Twenty bits: the first ten come from the select sequence and the next ten from the second
      // wake-up. The alternate form flips only the select-sequence bits from kAlternateFirstByte
      // up to 9.
      bool bit = i < 10 ? kSelectSeq9820[i] != 0 : kSecondWakeUp[i - 10] != 0;
      if (alternate && i >= kAlternateFirstByte && i < 10) bit = !bit;
      // Each bit sits in data bit 0 with bit 1 held set. Bit 7 is pulsed twice to clock it in, and
      // the data returns to the plain value between bits but not after the last one.
      const uint8_t a = 2 | bit;
      for (uint8_t v : {a, uint8_t(a | 0x80), a, uint8_t(a | 0x80)}) Write(0, v);
      if (i < 19) Write(0, a);
    }
    // The bridge is switched to selected mode only once all twenty bits have been clocked in.
    Write(3, kBridgeModeSelected);
  }
  void WriteScanner(int reg, uint8_t value) {
    Write(1, reg);
    Write(0, value);
  }
  uint8_t ReadScanner(int reg) {
    Write(1, reg);
    return Read(0);
  }

  ScannerModel model;
  BridgeFace face{model};
};

TEST_F(BridgeFaceTest, WakeUpSelectsAndEppCyclesReachTheRegisterFile) {
  // Before the wake-up, the status register reports not selected and the mode register reads idle.
  EXPECT_EQ(Read(4) & kStatusNotSelected, kStatusNotSelected);
  EXPECT_EQ(Read(3), kBridgeModeIdle);
  WakeUp(false);
  EXPECT_EQ(Read(4) & kStatusNotSelected, 0);
  EXPECT_TRUE(model.Port().Selected());
  WriteScanner(reg::kThreshold, 0x55);
  EXPECT_EQ(model.Registers().Latch(reg::kThreshold), 0x55);
  // Only the low seven bits of the ID register carry the chip id.
  EXPECT_EQ(ReadScanner(reg::kIdLamp) & 0x7F, kChipId);
  Write(2, 0);  // nInit low deselects
  EXPECT_FALSE(model.Port().Selected());
}

TEST_F(BridgeFaceTest, AWrongWakeUpSelectsNothing) {
  WakeUp(true);  // this scanner answers the normal form only
  EXPECT_EQ(Read(4) & kStatusNotSelected, kStatusNotSelected);
}

TEST_F(BridgeFaceTest, AlternateAccessPairsRegisters2And25) {
  // The model is told to answer the alternate form, so here the inverted wake-up selects the
  // scanner with alternate access.
  model.Port().SetAnswersAlternate(true);
  WakeUp(true);
  ASSERT_TRUE(model.Port().AlternateAccess());
  // Writing 0 to scanner register 0 starts the pair. The next two data writes at address 2 land in
  // registers 2 and 25 in turn, and after a fresh start two reads return them in the same order.
  WriteScanner(0, 0);  // start of the pair
  Write(1, 2);
  Write(0, 0x11);
  Write(0, 0x22);
  EXPECT_EQ(model.Registers().Latch(2), 0x11);
  EXPECT_EQ(model.Registers().Latch(25), 0x22);
  WriteScanner(0, 0);
  Write(1, 2);
  EXPECT_EQ(Read(0), 0x11);
  EXPECT_EQ(Read(0), 0x22);
}

TEST_F(BridgeFaceTest, BulkTransfersNeedTheBlockModeAndAnArmedCount) {
  WakeUp(false);
  std::vector<uint8_t> table = {1, 2, 3, 4, 5, 6};
  Write(1, reg::kPixelTable);
  ASSERT_EQ(Request(kBridgeArmWrite, 6, 0), 0u);
  // The count is armed, but the bridge is still in selected mode, so the bulk write moves nothing
  // until block mode is set.
  EXPECT_EQ(face.BulkWrite(table.data(), 6), 0);  // still in mode 0x12
  Write(3, kBridgeModeBlock);
  EXPECT_EQ(face.BulkWrite(table.data(), 6), 6);
  EXPECT_EQ(model.PixelTable(), table);
  // The last-count request reports how many bytes the previous bulk transfer moved.
  EXPECT_EQ(Request(kBridgeLastCount, 0, 0), 6u);
  EXPECT_EQ(face.BulkWrite(table.data(), 6), 0);  // the armed count is used up

  Write(1, reg::kThreshold);  // a plain register reads back its latch
  WriteScanner(reg::kThreshold, 0x33);
  // A single short read cut to 2 bytes: the first read of 6 returns 2 and reports 2 as the last
  // count, and the next read delivers the remaining 4.
  face.InjectedFaults().shortReads = 1;
  face.InjectedFaults().shortBytes = 2;
  ASSERT_EQ(Request(kBridgeArmRead, 6, 0), 0u);
  uint8_t bytes[6] = {};
  EXPECT_EQ(face.BulkRead(bytes, 6), 2);
  EXPECT_EQ(Request(kBridgeLastCount, 0, 0), 2u);
  EXPECT_EQ(face.BulkRead(bytes + 2, 4), 4);
  // While the address points at a plain register, a bulk read repeats its latch, so even the last
  // byte is 0x33.
  EXPECT_EQ(bytes[5], 0x33);
}

TEST_F(BridgeFaceTest, InjectedBadStatusesLeaveTheBridgeAlone) {
  // Two failures are aimed only at register writes. The read passes, the first two writes fail
  // without changing the mode, and the third write takes effect.
  face.InjectedFaults().badStatuses = 2;
  face.InjectedFaults().badStatusCode = kBridgeWriteRegister;
  EXPECT_EQ(Request(kBridgeReadRegister, 0, 3), 0u);
  EXPECT_NE(Request(kBridgeWriteRegister, kBridgeModeBlock, 3), 0u);
  EXPECT_NE(Request(kBridgeWriteRegister, kBridgeModeBlock, 3), 0u);
  EXPECT_EQ(face.Mode(), kBridgeModeIdle);
  EXPECT_EQ(Request(kBridgeWriteRegister, kBridgeModeBlock, 3), 0u);
  EXPECT_EQ(face.Mode(), kBridgeModeBlock);
  // Reset puts the bridge back into idle mode.
  EXPECT_EQ(Request(kBridgeReset, 0, 0), 0u);
  EXPECT_EQ(face.Mode(), kBridgeModeIdle);
  EXPECT_NE(Request(kBridgeReadRegister, 0, 6), 0u);  // no register 6
  EXPECT_NE(Request(0x220100, 0, 0), 0u);            // no such request
}

}  // namespace
