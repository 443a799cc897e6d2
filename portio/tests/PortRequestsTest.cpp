/*
 * Checks, against a FakeChannel, the request each export sends: its function, the exact record
 * bytes and the reply size. It also checks the export's result when the fake answers 0x12345678,
 * when there is no device and when the call fails. A table of Cases drives this. CommonCases holds
 * the exports of both builds; DumaCases adds the widened wave test; AllDuma32Cases adds the packed
 * wave test and Duma32's own requests. CheckLayouts runs each case. Further tests pin the request
 * code formula, refusals of counts of zero or less, the chunking of raw image reads, and the
 * decoder's refill.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DumaExports.h"
#include "PortLibraryFixture.h"

using namespace DeviceContract;

namespace {

// The fake never reads memory at these addresses; they only have to show up in records,
// little-endian, as 44 33 22 11 and 88 77 66 55.
void* const P = reinterpret_cast<void*>(0x11223344);
void* const Q = reinterpret_cast<void*>(0x55667788);
// PB is P as a byte pointer, used for PB + done when the expected chunk records are rebuilt.
uint8_t* const PB = static_cast<uint8_t*>(P);

// Reads whitespace-separated hex bytes and stops at the first token that is not hex, so "78 13 00
// 00" gives four bytes.
std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> out;
  std::istringstream in(text);
  unsigned v;
  while (in >> std::hex >> v) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// The fake writes its answer low byte first for replySize bytes, so a 2-byte reply gives 0x5678
// and a 1-byte reply gives 0x78.
constexpr uint32_t kReply = 0x12345678;  // what the fake device answers

// One export call together with the single request it must send and the results expected with and
// without a working device.
struct Case {
  const char* name;
  std::function<uint32_t()> call;
  uint32_t function;
  const char* record;  // hex bytes
  uint32_t replySize;
  // result is what the export returns when the fake answers kReply; noDevice is the return without
  // a device or after a failed call.
  uint32_t result;     // with the device answering kReply
  uint32_t noDevice;
};

// The comma expression calls f and then yields 0, which lets void exports sit in the table.
uint32_t Void(void (*f)()) { return f(), 0; }

// Every export of Part of both builds with the record it must send, one
// request each; the first group is common, the second is Duma32's own.
std::vector<Case> CommonCases() {
  // The fake's port map answers Inportb and Outportb: 0x1378 is not in the map, so the read gives
  // 0xFF, and a write answers 1. Many arguments carry bits above their field to show truncation,
  // for example 0x102 as a byte register becoming 02. In the CmdReadImg row, a length of 0x20
  // makes one chunk of 0x20, and the larger kReply is counted as 0x20.
  return {
      {"Inportb", [] { return Inportb(0x1378); }, kInportb, "78 13 00 00", 4, 0xFF, 0xFFFFFFFF},  // an empty port
      {"Outportb", [] { return Outportb(0x378, 0x1AB); }, kOutportb, "78 03 00 00 AB 01 00 00", 4, 1, 0},
      {"Inportnb", [] { return Inportnb(0x378, 5, P); }, kInportnb, "78 03 00 00 05 00 00 00 44 33 22 11", 4, kReply, 0},
      {"Outportnb", [] { return Outportnb(0x378, 5, P); }, kOutportnb, "78 03 00 00 05 00 00 00 44 33 22 11", 4, kReply, 0},
      {"VxDReadForImp_Scan", [] { return VxDReadForImp_Scan(0x11223344, 0x100, 3, 4, 0x10005, 6, 7); }, kReadForImpScan,
       "44 33 22 11 00 01 00 00 03 00 00 00 04 00 00 00 05 00 06 00 07 00", 4, kReply, 0},
      {"VxD_GetErrCode", [] { return VxD_GetErrCode(); }, kGetErrCode, "", 2, 0x5678, 0},
      {"VxD_OpenLPT", [] { return VxD_OpenLPT(); }, kOpenLPT, "", 4, kReply, 0},
      {"VxD_CloseLPT", [] { return VxD_CloseLPT(); }, kCloseLPT, "", 4, kReply, 0},
      {"VxD_SetTimeOutMS", [] { return VxD_SetTimeOutMS(2000), 0u; }, kSetTimeOutMS, "D0 07 00 00", 0, 0, 0},
      {"VxD_SetBase", [] { return VxD_SetBase(0x10378), 0u; }, kSetBase, "78 03 00 00", 0, 0, 0},
      {"VxD_SetMode", [] { return VxD_SetMode(0xFFFF), 0u; }, kSetMode, "FF FF FF FF", 0, 0, 0},
      {"VxD_GetMode", [] { return VxD_GetMode(); }, kGetMode, "", 2, 0x5678, 0},
      {"VxD_GetBase", [] { return VxD_GetBase(); }, kGetBase, "", 2, 0x5678, 0},
      {"VxD_Open", [] { return VxD_Open(); }, kOpen, "", 4, kReply, 0},
      {"VxD_Close", [] { return VxD_Close(); }, kClose, "", 4, kReply, 0},
      {"VxD_Abort", [] { return VxD_Abort(); }, kAbort, "", 4, kReply, 0},
      {"VxD_Read1", [] { return VxD_Read1(); }, kRead1, "", 1, 0x78, 0},
      {"VxD_Write1", [] { return VxD_Write1(0x1FF); }, kWrite1, "FF 00 00 00", 4, kReply, 0},
      {"VxD_Read", [] { return VxD_Read(P, 9); }, kRead, "44 33 22 11 09 00 00 00", 4, kReply, 0},
      {"VxD_Write", [] { return VxD_Write(P, 9); }, kWrite, "44 33 22 11 09 00 00 00", 4, kReply, 0},
      {"VxD_CmdRead1", [] { return VxD_CmdRead1(0x102); }, kCmdRead1, "02 00 00 00", 1, 0x78, 0},
      {"VxD_CmdWrite1", [] { return VxD_CmdWrite1(0x102, 0x1AB); }, kCmdWrite1, "02 00 00 00 AB 00 00 00", 4, kReply, 0},
      {"VxD_Cmd2Read", [] { return VxD_Cmd2Read(1, 0x122); }, kCmd2Read, "01 00 00 00 22 00 00 00", 1, 0x78, 0},
      {"VxD_Cmd2Write", [] { return VxD_Cmd2Write(1, 2, 0x133); }, kCmd2Write, "01 00 00 00 02 00 00 00 33 00 00 00", 4,
       kReply, 0},
      {"VxD_CmdRead", [] { return VxD_CmdRead(0x101, P, 16); }, kCmdRead, "01 00 00 00 44 33 22 11 10 00 00 00", 4,
       kReply, 0},
      {"VxD_CmdWrite", [] { return VxD_CmdWrite(0x101, P, 16); }, kCmdWrite, "01 00 00 00 44 33 22 11 10 00 00 00", 4,
       kReply, 0},
      // The reply is larger than the chunk: the read counts the chunk only.
      {"VxD_CmdReadImg", [] { return VxD_CmdReadImg(P, 0x20, 0x10005); }, kCmdReadImg, "44 33 22 11 20 00 00 00 05 00",
       4, 0x20, 0},
      {"VxD_SetDMAChannel", [] { return VxD_SetDMAChannel(0x18003), 0u; }, kSetDMAChannel, "03 80 FF FF", 0, 0, 0},
      {"VxD_GetDMAChannel", [] { return VxD_GetDMAChannel(); }, kGetDMAChannel, "", 2, 0x5678, 0},
      {"VxD_OpenDMA", [] { return VxD_OpenDMA(0x12345); }, kOpenDMA, "45 23 00 00", 4, kReply, 0},
      {"VxD_CloseDMA", [] { return VxD_CloseDMA(); }, kCloseDMA, "", 4, kReply, 0},
      {"VxD_IsDMAOpened", [] { return VxD_IsDMAOpened(); }, kIsDMAOpened, "", 4, kReply, 0},
      {"VxD_QueryButtonStatus", [] { return VxD_QueryButtonStatus(); }, kQueryButtonStatus, "", 2, 0x5678, 0},
      {"VxD_ResetButtonStatus", [] { return VxD_ResetButtonStatus(); }, kResetButtonStatus, "", 2, 0x5678, 0},
      {"VxD_ReleasePortBetweenScans", [] { return Void(VxD_ReleasePortBetweenScans); }, kReleasePortBetweenScans, "", 0,
       0, 0},
      {"VxD_IsScannerReady", [] { return VxD_IsScannerReady(0x121); }, kIsScannerReady, "21 00 00 00", 4, kReply, 0},
      {"VxD_IsScannerOn", [] { return VxD_IsScannerOn(); }, kIsScannerOn, "", 4, kReply, 0},
      {"VxD_SetSwitchCode", [] { return VxD_SetSwitchCode(P, Q, 0x1000A, 10); }, kSetSwitchCode,
       "44 33 22 11 88 77 66 55 0A 00 0A 00", 4, kReply, 0},
      {"VxD_IsLPTPreempted", [] { return VxD_IsLPTPreempted(); }, kIsLPTPreempted, "", 4, kReply, 0},
      {"VxD_WaveTestVxDPartNS",
       [] {
         // 0x18002 and 0x18010 are sign-extended shorts (02 80 FF FF and 10 80 FF FF).
         // 0x108..0x10D and 0x10F keep only their low byte, while the addresses and dwords such as
         // 0x10E and 0x111 go out whole.
         return VxD_WaveTestVxDPartNS(0x101, 0x18002, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10A, 0x10B,
                                      0x10C, 0x10D, 0x10E, 0x10F, 0x18010, 0x111);
       },
       kWaveTestNS,
       "01 01 00 00 02 80 FF FF 03 01 00 00 04 01 00 00 05 01 00 00 06 01 00 00 07 01 00 00 08 00 00 00 09 00 00 00 "
       "0A 00 00 00 0B 00 00 00 0C 00 00 00 0D 00 00 00 0E 01 00 00 0F 00 00 00 10 80 FF FF 11 01 00 00",
       2, 0x5678, 0xFFFF},
      {"VxD_IsScannerHotAndHome", [] { return VxD_IsScannerHotAndHome(0x1A1); }, kIsScannerHotAndHome, "A1 00 00 00", 2,
       0x5678, 0},
      {"VxD_IsScannerHot", [] { return VxD_IsScannerHot(0x21, PB); }, kIsScannerHot, "21 00 00 00 44 33 22 11", 4, kReply,
       0},
      {"VxD_CmdRead2", [] { return VxD_CmdRead2(0x103); }, kCmdRead2, "03 00 00 00", 2, 0x5678, 0},
      {"VxD_IsScannerHotVKHome", [] { return VxD_IsScannerHotVKHome(0x21, 0x1FFFE, 5); }, kIsScannerHotVKHome,
       "21 00 00 00 FE FF FF FF 05 00 00 00", 2, 0x5678, 0},
      {"VxD_Beeper", [] { return VxD_Beeper(0x101, 0x102, 0x103); }, kBeeper, "01 01 00 00 02 00 00 00 03 00 00 00", 4,
       kReply, 0},
      {"VxD_SetTimeOut", [] { return VxD_SetTimeOut(0x18000, 7), 0u; }, kSetTimeOut, "00 80 FF FF 07 00 00 00", 0, 0, 0},
      {"VxD_MotorIsVKPos", [] { return VxD_MotorIsVKPos(); }, kMotorIsVKPos, "", 4, kReply, 0},
      {"VxD_MotorSetVKPosFlag", [] { return VxD_MotorSetVKPosFlag(0x101); }, kMotorSetVKPosFlag, "01 01 00 00", 4, kReply,
       0},
      {"VxD_MotorMoveAuto", [] { return VxD_MotorMoveAuto(0xFED4, 1, 0x10005, 9); }, kMotorMoveAuto,
       "D4 FE FF FF 01 00 00 00 05 00 00 00 09 00 00 00", 4, kReply, 0},
      {"VxD_MotorIsBusy", [] { return VxD_MotorIsBusy(500); }, kMotorIsBusy, "F4 01 00 00", 4, kReply, 0},
      {"VxD_MotorIsHome", [] { return VxD_MotorIsHome(500); }, kMotorIsHome, "F4 01 00 00", 4, kReply, 0},
      {"VxD_EppFourByte", [] { return VxD_EppFourByte(1, 2); }, kEppFourByte, "01 00 00 00 02 00 00 00", 4, kReply, 0},
      {"VxD_IsButtonPushed", [] { return VxD_IsButtonPushed(1); }, kIsButtonPushed, "01 00 00 00", 2, 0x5678, 0},
      {"VxD_IsTQM5302", [] { return VxD_IsTQM5302(); }, kIsTQM5302, "", 4, kReply, 0},
  };
}

uint32_t WaveTest() {
  // 0x107..0x10C and 0x10E are byte fields, so only 07..0C and 0E survive. 0x0D is an address and
  // is sent whole; 0x1000F is a Word and goes out as 0F 00.
  return VxD_WaveTestVxDPart(0x0A0B0C01, 2, 3, 4, 5, 6, 0x107, 0x108, 0x109, 0x10A, 0x10B, 0x10C, 0x0D, 0x10E, 0x1000F);
}

// Duma32's wave test is packed: the seven byte fields take one byte each, 37 bytes in all.
std::vector<Case> Duma32Cases() {
  return {
      {"VxD_WaveTestVxDPart", WaveTest, kWaveTest,
       "01 0C 0B 0A 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 08 09 0A 0B 0C 0D 00 00 00 0E 0F 00",
       2, 0x5678, 0xFFFF},
      {"VxD_AcquirePort", [] { return VxD_AcquirePort(); }, kAcquirePort, "", 2, 0x5678, 0},
      {"VxD_ReleasePort", [] { return VxD_ReleasePort(); }, kReleasePort, "", 2, 0x5678, 0},
      {"VxD_SelectBitRead", [] { return VxD_SelectBitRead(); }, kSelectBitRead, "", 2, 0x5678, 0xFFFE},
      {"VxD_SelectBitWrite", [] { return VxD_SelectBitWrite(0xFFFF); }, kSelectBitWrite, "FF FF FF FF", 4, kReply, 0},
      {"VxD_OpenWithBit3Set", [] { return VxD_OpenWithBit3Set(1); }, kOpenWithBit3Set, "01 00 00 00", 4, kReply, 0},
      {"VxD_CheckECP", [] { return VxD_CheckECP(); }, kCheckECP, "", 4, kReply, 0},
      {"VxD_OutportECR", [] { return Void(VxD_OutportECR); }, kOutportECR, "", 0, 0, 0},
      {"VxD_Wakeup8", [] { return Void(VxD_Wakeup8); }, kWakeup8, "", 0, 0, 0},
  };
}

std::vector<Case> DumaCases() {
  std::vector<Case> cases = CommonCases();
  // Duma widens the same seven byte fields to four bytes each, giving the 58-byte record.
  cases.push_back({"VxD_WaveTestVxDPart", WaveTest, kWaveTest,
                   "01 0C 0B 0A 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00 "
                   "09 00 00 00 0A 00 00 00 0B 00 00 00 0C 00 00 00 0D 00 00 00 0E 00 00 00 0F 00",
                   2, 0x5678, 0xFFFF});
  return cases;
}

std::vector<Case> AllDuma32Cases() {
  std::vector<Case> cases = CommonCases();
  // Duma32's own cases follow the common ones, so the no-device and failure tests cover every
  // export of the larger build.
  for (Case& c : Duma32Cases()) cases.push_back(c);
  return cases;
}

class PortRequestsTest : public PortLibraryFixture {
 protected:
  // The recorded calls are cleared for each case. Only calls with the case's function are
  // collected, and exactly one must be there, with the table's record bytes and reply size.
  void CheckLayouts(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      fake_->calls.clear();
      EXPECT_EQ(c.call(), c.result) << c.name;
      std::vector<FakeChannel::Sent> sent;
      for (const FakeChannel::Sent& call : fake_->calls)
        if (call.function == c.function) sent.push_back(call);
      ASSERT_EQ(sent.size(), 1u) << c.name;
      EXPECT_EQ(sent[0].record, Hex(c.record)) << c.name;
      EXPECT_EQ(sent[0].replySize, c.replySize) << c.name;
    }
  }
};

TEST_F(PortRequestsTest, EachExportSendsOneRequestWithItsLayout) {
  Attach(kDumaVariant);
  CheckLayouts(DumaCases());
}

TEST_F(PortRequestsTest, Duma32PacksTheWaveTestAndSendsItsOwnRequests) {
  Attach(kDuma32Variant);
  CheckLayouts(AllDuma32Cases());
}

TEST_F(PortRequestsTest, RequestCodesFollowTheFunctionNumber) {
  // Each step of one in the function number adds 4 to the code: 0x91D is 0x1D past 0x900, and 0x1D
  // * 4 = 0x74 on top of 0x9C406400.
  EXPECT_EQ(RequestCode(0x900), 0x9C406400u);
  EXPECT_EQ(RequestCode(0x91D), 0x9C406474u);
  EXPECT_EQ(RequestCode(0x93F), 0x9C4064FCu);
}

TEST_F(PortRequestsTest, WithoutDeviceEveryExportReturnsItsValueAndSendsNothing) {
  Attach(kDuma32Variant, false);
  // With no device, every export must return its noDevice value. CmdReadImgInit still returns 1,
  // because it only sets up decoding, and GetIoBase returns 0.
  for (const Case& c : AllDuma32Cases()) EXPECT_EQ(c.call(), c.noDevice) << c.name;
  EXPECT_EQ(VxD_CmdReadImgInit(1, 100, 600, 0), 1u);
  EXPECT_EQ(GetIoBase(0), 0u);
}

TEST_F(PortRequestsTest, AFailedDeviceCallReturnsTheNoDeviceValue) {
  Attach(kDuma32Variant);
  // With fail set, Call writes the reply and then returns false, so every result must come from
  // noDevice rather than from the bytes written.
  fake_->fail = true;
  for (const Case& c : AllDuma32Cases()) EXPECT_EQ(c.call(), c.noDevice) << c.name;
}

TEST_F(PortRequestsTest, CountsOfZeroOrLessSendNothing) {
  Attach(kDumaVariant);
  // Every one of these calls returns 0 before sending anything. Requests() leaves out the
  // monitor's port accesses, so only a real request would make the list non-empty.
  EXPECT_EQ(Inportnb(0x378, 0, P), 0u);
  EXPECT_EQ(Outportnb(0x378, -1, P), 0u);
  EXPECT_EQ(VxDReadForImp_Scan(0x11223344, 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(VxDReadForImp_Scan(0x11223344, -5, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(VxD_CmdReadImg(P, 0, 0), 0u);
  EXPECT_EQ(VxD_CmdReadImg(P, -1, 0), 0u);
  EXPECT_TRUE(fake_->Requests().empty());
}

TEST_F(PortRequestsTest, RawReadsGoInChunksAndCountNoMoreThanEachChunk) {
  // The cases trace ReadRaw's loop. In "a reply beyond its chunk", length 0x8100 is read as a
  // chunk of 0x8000 whose 0x7FFFFFFF reply counts as 0x8000, then a chunk of 0x100 with reply
  // 0x100, for 0x8100 in total. In "a negative reply", -5 stops the loop after 0x10 bytes.
  struct {
    const char* name;
    std::vector<int32_t> replies;  // one per request; after them 0
    int length;
    uint32_t result;
    size_t requests;
  } cases[] = {
      {"three full chunks", {0x8000, 0x8000, 0x8000}, 0x18000, 0x18000, 3},
      {"nothing on the second", {0x8000, 0}, 0x18000, 0x8000, 2},
      {"a reply beyond its chunk", {0x7FFFFFFF, 0x100}, 0x8100, 0x8100, 2},
      {"a negative reply", {0x10, -5}, 0x18000, 0x10, 2},
      {"a short chunk", {0x10, 0x7FF0}, 0x8000, 0x8000, 2},
  };
  Attach(kDumaVariant);
  for (const auto& c : cases) {
    fake_->calls.clear();
    size_t next = 0;
    // Replies are served in order, then 0, which ReadRaw treats as the end; answer is replaced for
    // each case, so next starts again at 0.
    fake_->answer = [&](uint32_t, uint32_t& value) {
      value = next < c.replies.size() ? static_cast<uint32_t>(c.replies[next]) : 0;
      ++next;
      return true;
    };
    EXPECT_EQ(VxD_CmdReadImg(P, c.length, 7), c.result) << c.name;
    const std::vector<FakeChannel::Sent> sent = fake_->Requests();
    ASSERT_EQ(sent.size(), c.requests) << c.name;
    // Each chunk asks for the rest, at most 0x8000, at the address reached.
    uint32_t done = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
      // rest and done mirror ReadRaw's length - total and total, so each expected record is
      // rebuilt from the replies in the same way.
      const uint32_t rest = static_cast<uint32_t>(c.length) - done;
      RequestRecord expected;
      expected.Address(PB + done).Dword(rest < 0x8000 ? rest : 0x8000).Word(7);
      EXPECT_EQ(sent[i].record, std::vector<uint8_t>(expected.Data(), expected.Data() + expected.Size())) << c.name;
      const int32_t r = c.replies[i];
      // A reply of zero or less adds nothing; ReadRaw stops there, and sent holds exactly
      // c.requests records, so no record after it is compared.
      done += r <= 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(r), rest < 0x8000 ? rest : 0x8000);
    }
  }
}

TEST_F(PortRequestsTest, DecoderRefillStopsAfterTwoEmptyReplies) {
  Attach(kDumaVariant);
  int requests = 0;
  fake_->answer = [&](uint32_t, uint32_t& value) {
    ++requests;
    value = 0;
    return true;
  };
  uint8_t buffer[64];
  // With every reply 0, Refill gives up after the second request and reports 0 bytes.
  EXPECT_EQ(PortLibrary::Instance().Refill(buffer, 64, 0), 0);
  EXPECT_EQ(requests, 2);
}

TEST_F(PortRequestsTest, DecoderRefillAsksForTheRestAndClampsReplies) {
  Attach(kDumaVariant);
  // 24 bytes arrive, then one empty reply, which does not stop the refill, then a reply far beyond
  // the request, which is clamped to the 40 bytes asked: 24 + 40 = 64.
  std::vector<int32_t> replies = {24, 0, 0x7FFFFFFF};
  size_t next = 0;
  fake_->answer = [&](uint32_t, uint32_t& value) {
    value = static_cast<uint32_t>(replies[next++]);
    return true;
  };
  uint8_t buffer[64];
  EXPECT_EQ(PortLibrary::Instance().Refill(buffer, 64, 9), 64);
  const std::vector<FakeChannel::Sent> sent = fake_->Requests();
  ASSERT_EQ(sent.size(), 3u);
  // record[4] is the low byte of the length dword that follows the 4-byte address; after 24 bytes
  // the rest is 64 - 24 = 40.
  EXPECT_EQ(sent[2].record[4], 40);  // the rest after 24 bytes
}

}  // namespace
