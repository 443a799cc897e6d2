/*
 * Exercises DeviceRequestHandler with Request values as a connected client sends them. Each
 * request carries a user, a function code, a record of little-endian dwords, a reply size, and
 * optional data in and a data-out size. The tests follow the rules the handler keeps across users:
 * switch codes must be handed over before anything opens, only one user holds the port at a time,
 * and a disconnect releases it. Register, port and image functions are checked against the
 * ScannerModel behind the handler. Injected faults shorten, pause or fail image reads.
 */
#include "DeviceRequestHandler.h"

#include <gtest/gtest.h>

#include <vector>

#include "DeviceContract.h"
#include "Dwords.h"

using namespace DeviceContract;

namespace {

class DeviceRequestHandlerTest : public ::testing::Test {
 protected:
  // Builds one request. replySize is the number of reply bytes wanted, and dataOutSize is the most
  // data the handler may hand back.
  DeviceRequestHandler::Reply Do(int user, uint32_t function, std::vector<uint8_t> record, uint32_t replySize = 4,
                                 std::vector<uint8_t> dataIn = {}, uint32_t dataOutSize = 0) {
    DeviceRequestHandler::Request r;
    r.function = function;
    r.record = std::move(record);
    r.replySize = replySize;
    r.dataIn = std::move(dataIn);
    r.dataOutSize = dataOutSize;
    return handler_.Handle(user, r);
  }
  uint32_t Value(const DeviceRequestHandler::Reply& reply) {
    uint32_t v = 0;
    // Folds the reply little-endian: a two-byte reply {0x34, 0x12} gives 0x1234.
    for (size_t i = 0; i < reply.reply.size(); ++i) v |= uint32_t{reply.reply[i]} << (8 * i);
    return v;
  }
  uint32_t Ask(int user, uint32_t function, std::vector<uint8_t> record = {}, uint32_t replySize = 4) {
    return Value(Do(user, function, std::move(record), replySize));
  }
  // The record gives two 16-bit lengths of 10 at bytes 8 and 10. The data is the chosen first
  // sequence followed by the second wake-up, twenty bytes in all. The handler answers 1 when it
  // takes them.
  void HandOverSequences(int user, const uint8_t* first = kSelectSeq9820) {
    std::vector<uint8_t> bytes(first, first + 10);
    bytes.insert(bytes.end(), kSecondWakeUp, kSecondWakeUp + 10);
    ASSERT_EQ(Value(Do(user, kSetSwitchCode, {0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0}, 4, bytes)), 1u);
  }
  void WriteBlock(int user, int reg, const std::vector<uint8_t>& bytes) {
    // The record holds the register, 0 and the byte count, and the bytes themselves travel as data
    // in.
    Do(user, kCmdWrite, Dwords({uint32_t(reg), 0, uint32_t(bytes.size())}), 4, bytes);
  }

  ScannerModel model_;
  DeviceRequestHandler handler_{model_};
  // Two separate connections. They are declared after handler_, so the handler is built before
  // Connect is called on it.
  int a_ = handler_.Connect();
  int b_ = handler_.Connect();
};

TEST_F(DeviceRequestHandlerTest, OneUserHoldsThePortAtATime) {
  // Opening fails until switch codes are handed over, and the error code then reads no scanner.
  EXPECT_EQ(Ask(a_, kOpen), 0u) << "no sequences handed over yet";
  EXPECT_EQ(Ask(a_, kGetErrCode, {}, 2), kErrNoScanner);
  HandOverSequences(a_);
  HandOverSequences(b_);
  EXPECT_EQ(Ask(a_, kOpen), 1u);
  EXPECT_TRUE(model_.Port().Selected());
  // While a_ holds the port, b_ is refused with port busy.
  EXPECT_EQ(Ask(b_, kOpen), 0u);
  EXPECT_EQ(Ask(b_, kGetErrCode, {}, 2), kErrPortBusy);
  EXPECT_EQ(Ask(b_, kCmdRead1, Dwords({2}), 1), 0u) << "register requests of others are refused too";
  EXPECT_EQ(Ask(a_, kClose), 1u);
  EXPECT_FALSE(model_.Port().Selected());
  EXPECT_EQ(Ask(b_, kOpen), 1u);
  // PortHolder 0 means nobody holds the port.
  handler_.Disconnect(b_);  // a process that ends holding the port gives it up
  EXPECT_EQ(handler_.PortHolder(), 0);
  EXPECT_EQ(Ask(a_, kOpen), 1u);
}

TEST_F(DeviceRequestHandlerTest, OnlyTheOwnSequenceOnTheOwnPortWakesTheScanner) {
  // A foreign select sequence does not wake the scanner; handing over the right one replaces it.
  HandOverSequences(a_, kSelectSeq9800);
  EXPECT_EQ(Ask(a_, kIsScannerOn), 0u);
  HandOverSequences(a_);
  EXPECT_EQ(Ask(a_, kIsScannerOn), 1u);
  // The scanner answers only at base 0x378. Moving to 0x278 loses it, and of the modes tried only
  // 2 wakes it.
  Do(a_, kSetBase, Dwords({0x278}), 0);
  EXPECT_EQ(Ask(a_, kIsScannerOn), 0u);
  Do(a_, kSetBase, Dwords({0x378}), 0);
  Do(a_, kSetMode, Dwords({4}), 0);
  EXPECT_EQ(Ask(a_, kIsScannerOn), 0u) << "port mode 4 is the bridge's";
  Do(a_, kSetMode, Dwords({2}), 0);
  EXPECT_EQ(Ask(a_, kGetMode, {}, 2), 2u);
  // Unplugging in the model makes the scanner disappear even with everything else right.
  model_.Port().SetConnected(false);
  EXPECT_EQ(Ask(a_, kIsScannerOn), 0u) << "unplugged";
}

TEST_F(DeviceRequestHandlerTest, RegistersAnswerAsTheContractSays) {
  HandOverSequences(a_);
  ASSERT_EQ(Ask(a_, kOpen), 1u);
  EXPECT_EQ(Ask(a_, kCmdRead1, Dwords({reg::kChipInfo}), 1), kChipInfoValue);
  EXPECT_EQ(Ask(a_, kCmdRead1, Dwords({reg::kIdLamp}), 1), kChipId);
  // Hot-and-home looks at the lamp bit of the ID register and needs the matching chip id; id + 1
  // answers 0.
  EXPECT_EQ(Ask(a_, kIsScannerHotAndHome, Dwords({kChipId}), 2), 0u) << "lamp off";
  Ask(a_, kCmdWrite1, Dwords({reg::kIdLamp, kChipId | kLampBit}));
  EXPECT_EQ(Ask(a_, kIsScannerHotAndHome, Dwords({kChipId}), 2), 1u);
  EXPECT_EQ(Ask(a_, kIsScannerHotAndHome, Dwords({kChipId + 1}), 2), 0u);
  EXPECT_EQ(Ask(a_, kIsScannerReady, Dwords({kChipId})), 1u);
  // IsScannerHot also returns the ID register byte as a single data-out byte.
  const DeviceRequestHandler::Reply hot = Do(a_, kIsScannerHot, Dwords({kChipId, 0}), 4, {}, 1);
  EXPECT_EQ(Value(hot), 1u);
  EXPECT_EQ(hot.dataOut, std::vector<uint8_t>{kChipId | kLampBit});
  Ask(a_, kCmdWrite1, Dwords({13, 0x5A}));
  EXPECT_EQ(Ask(a_, kCmdRead1, Dwords({13}), 1), 0x5Au);
  // Cmd2 requests reach front-end register 5, which the plain register functions do not address.
  EXPECT_EQ(Ask(a_, kCmd2Write, Dwords({0, 5, 0x33})), 1u);
  EXPECT_EQ(Ask(a_, kCmd2Read, Dwords({0, 5}), 1), 0x33u) << "front-end register through the gateway";
  EXPECT_EQ(Ask(a_, kIsTQM5302), 0u);
}

TEST_F(DeviceRequestHandlerTest, ThePortRegistersAreOnlyAtTheScannersBase) {
  // At the base, the control register at 0x37A starts at 0x04. Only the low byte of a written
  // value is kept, so 0x1A5 reads back as 0xA5, and a port at another base reads 0xFF.
  EXPECT_EQ(Ask(a_, kInportb, Dwords({0x37A})), 0x04u);
  EXPECT_EQ(Ask(a_, kOutportb, Dwords({0x378, 0x1A5})), 1u);
  EXPECT_EQ(Ask(a_, kInportb, Dwords({0x378})), 0xA5u);
  Ask(a_, kOutportb, Dwords({0x278, 0x11}));
  EXPECT_EQ(Ask(a_, kInportb, Dwords({0x278})), 0xFFu);
  EXPECT_EQ(Ask(a_, kInportb, Dwords({0x379})) & kStatusNotSelected, kStatusNotSelected);
}

TEST_F(DeviceRequestHandlerTest, ImageReadsDeliverTheLineBufferWithInjectedFaults) {
  HandOverSequences(a_);
  ASSERT_EQ(Ask(a_, kOpen), 1u);
  // The pixel table keeps the first 100 pixels. The line table has fifty entries of 7 followed by
  // five end entries of 0x80.
  std::vector<uint8_t> pixels(kSensorPixels, 0);
  std::fill(pixels.begin(), pixels.begin() + 100, 1);
  WriteBlock(a_, reg::kPixelTable, pixels);
  std::vector<uint8_t> lines(50, 7);
  lines.insert(lines.end(), 5, 0x80);
  WriteBlock(a_, reg::kLineTable, lines);
  Ask(a_, kCmdWrite1, Dwords({4, 0x22}));
  Ask(a_, kCmdWrite1, Dwords({4, 0x03}));  // gray, start
  // The record holds offset 0, length 1000 and 0; the reply value and dataOut both carry the byte
  // count.
  DeviceRequestHandler::Reply r = Do(a_, kCmdReadImg, Dwords({0, 1000, 0}), 4, {}, 1000);
  EXPECT_EQ(Value(r), 1000u);
  EXPECT_EQ(r.dataOut.size(), 1000u);
  // A single cut to 7 bytes; the read after it is whole again.
  handler_.InjectedFaults().shortReads = 1;
  handler_.InjectedFaults().shortReadBytes = 7;
  r = Do(a_, kCmdReadImg, Dwords({0, 1000, 0}), 4, {}, 1000);
  EXPECT_EQ(Value(r), 7u);
  EXPECT_EQ(r.dataOut.size(), 7u);
  handler_.InjectedFaults().shortReads = 1;
  // With the pause, the read after the cut returns 0 and sets the time-out error. The buffered
  // data is kept, and the following read still gets 1000 bytes.
  handler_.InjectedFaults().pauseAfterCut = true;
  EXPECT_EQ(Value(Do(a_, kCmdReadImg, Dwords({0, 1000, 0}), 4, {}, 1000)), 7u);
  EXPECT_EQ(Value(Do(a_, kCmdReadImg, Dwords({0, 1000, 0}), 4, {}, 1000)), 0u) << "the pause after the cut";
  EXPECT_EQ(Ask(a_, kGetErrCode, {}, 2), kErrTimeOut);
  EXPECT_EQ(Value(Do(a_, kCmdReadImg, Dwords({0, 1000, 0}), 4, {}, 1000)), 1000u) << "the data stayed";
  // An injected failure fails the whole request once, with ok false, rather than shortening it.
  handler_.InjectedFaults().failures = 1;
  handler_.InjectedFaults().failFunction = kCmdReadImg;
  EXPECT_FALSE(Do(a_, kCmdReadImg, Dwords({0, 1000, 0}), 4, {}, 1000).ok);
  EXPECT_TRUE(Do(a_, kCmdReadImg, Dwords({0, 1000, 0}), 4, {}, 1000).ok);
  // Abort throws the buffered data away, so the next read returns 0 with the time-out error.
  Ask(a_, kAbort);
  r = Do(a_, kCmdReadImg, Dwords({0, 1000, 0}), 4, {}, 1000);
  EXPECT_EQ(Value(r), 0u) << "nothing after an abort";
  EXPECT_EQ(Ask(a_, kGetErrCode, {}, 2), kErrTimeOut);
}

TEST_F(DeviceRequestHandlerTest, UnknownFunctionsAndOversizedRepliesFail) {
  // An unknown function, a reply wider than 4 bytes and an unknown user id each fail the request.
  EXPECT_FALSE(Do(a_, 0x904, {}).ok);
  EXPECT_FALSE(Do(a_, kGetMode, {}, 5).ok);
  EXPECT_FALSE(Do(99, kGetMode, {}, 2).ok) << "not a connected user";
}

}  // namespace
