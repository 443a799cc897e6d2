/*
 * Drives the capability triplets through SourceHarness, which brings a source to a chosen state
 * and reads blocks back from its memory fake. Ask sends one DAT_CAPABILITY triplet with an empty
 * container, records the return and condition codes, and decodes the container returned. The table
 * test checks each listed capability against one message. The remaining tests cover Fix32
 * rounding, stored and refused values, bad containers, allocation failure, the layout of the
 * supported list and of enumerations, and a scanner without an optical resolution.
 */
#include "Fix32.h"
#include "SourceHarness.h"

#include <gtest/gtest.h>

namespace {

// item holds a one-value's Item or a range's CurrentValue; an expected itemType of 0 skips both
// checks.
struct Answer {
  TW_UINT16 rc;
  TW_UINT16 cc;
  TW_UINT16 conType;
  TW_UINT16 itemType;
  TW_UINT32 item;  // one-value item, or the range's current value
};

// A failed triplet must leave hContainer null, with nothing to free; a successful one has its
// block freed here, so no case leaves memory behind. Containers other than a range are read
// through the one-value layout.
Answer Ask(SourceHarness& h, TW_UINT16 cap, TW_UINT16 msg) {
  TW_CAPABILITY capability{cap, 0, nullptr};
  Answer answer{h.Control(DAT_CAPABILITY, msg, &capability), 0, capability.ConType, 0, 0};
  answer.cc = h.Condition();
  if (answer.rc != TWRC_SUCCESS) {
    EXPECT_EQ(nullptr, capability.hContainer);
    return answer;
  }
  if (capability.ConType == TWON_RANGE) {
    const auto range = h.memory.Read<TW_RANGE>(capability.hContainer);
    answer.itemType = range.ItemType;
    answer.item = range.CurrentValue;
  } else {
    const auto one = h.memory.Read<TW_ONEVALUE>(capability.hContainer);
    answer.itemType = one.ItemType;
    answer.item = one.Item;
  }
  h.memory.Free(capability.hContainer);
  return answer;
}

struct Case {
  TW_UINT16 cap;
  TW_UINT16 msg;
  Answer expected;
};

// -1 as an INT16 item fills only the low 16 bits of the 32-bit Item, so it reads as 0xFFFF.
const TW_UINT32 kMinusOne = 0xFFFF;
const TW_UINT32 k300 = 300;

// Failures give rc 1 (TWRC_FAILURE) and no container. CAP_SUPPORTEDCAPS with MSG_SET, asked in
// state 5, fails with SEQERROR from the state table, which allows MSG_SET in state 4 only. The
// BADCAP rows pass the state check and are refused by the capability itself.
const Case kCases[] = {
    {CAP_XFERCOUNT, MSG_GET, {0, 0, TWON_ONEVALUE, TWTY_INT16, kMinusOne}},
    {CAP_XFERCOUNT, MSG_RESET, {0, 0, TWON_ONEVALUE, TWTY_INT16, kMinusOne}},
    {ICAP_COMPRESSION, MSG_GETDEFAULT, {0, 0, TWON_ONEVALUE, TWTY_UINT16, TWCP_NONE}},
    {ICAP_PIXELTYPE, MSG_GETCURRENT, {0, 0, TWON_ONEVALUE, TWTY_UINT16, TWPT_GRAY}},
    {ICAP_PIXELTYPE, MSG_GET, {0, 0, TWON_ENUMERATION, 0, 0}},
    {ICAP_UNITS, MSG_RESET, {0, 0, TWON_ONEVALUE, TWTY_UINT16, TWUN_INCHES}},
    {ICAP_XFERMECH, MSG_GETDEFAULT, {0, 0, TWON_ONEVALUE, TWTY_UINT16, TWSX_NATIVE}},
    {CAP_FEEDERENABLED, MSG_GET, {0, 0, TWON_ONEVALUE, TWTY_BOOL, 0}},
    {CAP_FEEDERENABLED, MSG_RESET, {1, TWCC_BADCAP, 0, 0, 0}},
    {CAP_SUPPORTEDCAPS, MSG_SET, {1, TWCC_SEQERROR, 0, 0, 0}},
    {CAP_INDICATORS, MSG_GETCURRENT, {0, 0, TWON_ONEVALUE, TWTY_BOOL, 0}},
    {CAP_UICONTROLLABLE, MSG_GET, {0, 0, TWON_ONEVALUE, TWTY_BOOL, 1}},
    {CAP_DEVICEONLINE, MSG_GETCURRENT, {0, 0, TWON_ONEVALUE, TWTY_BOOL, 1}},
    {CAP_DEVICEONLINE, MSG_RESET, {1, TWCC_BADCAP, 0, 0, 0}},
    {ICAP_BRIGHTNESS, MSG_GET, {0, 0, TWON_RANGE, TWTY_FIX32, 0}},
    {ICAP_BRIGHTNESS, MSG_RESET, {1, TWCC_BADCAP, 0, 0, 0}},
    {ICAP_CONTRAST, MSG_RESET, {0, 0, TWON_ONEVALUE, TWTY_FIX32, 0}},
    {ICAP_GAMMA, MSG_GET, {1, TWCC_BADCAP, 0, 0, 0}},
    {ICAP_GAMMA, MSG_GETCURRENT, {1, TWCC_BADCAP, 0, 0, 0}},
    {ICAP_IMAGEFILEFORMAT, MSG_GET, {0, 0, TWON_ONEVALUE, TWTY_UINT16, TWFF_BMP}},
    {ICAP_IMAGEFILEFORMAT, MSG_GETCURRENT, {1, TWCC_BADCAP, 0, 0, 0}},
    {ICAP_PHYSICALWIDTH, MSG_GET, {0, 0, TWON_ONEVALUE, TWTY_FIX32, 0x80000008}},  // 5100 / 600 = 8.5
    {ICAP_XRESOLUTION, MSG_GET, {0, 0, TWON_RANGE, TWTY_FIX32, k300}},
    {ICAP_YRESOLUTION, MSG_GETDEFAULT, {0, 0, TWON_ONEVALUE, TWTY_FIX32, k300}},
    {ICAP_BITORDER, MSG_GETCURRENT, {0, 0, TWON_ONEVALUE, TWTY_UINT16, TWBO_MSBFIRST}},
    {ICAP_PIXELFLAVOR, MSG_RESET, {0, 0, TWON_ONEVALUE, TWTY_UINT16, TWPF_CHOCOLATE}},
    {ICAP_PLANARCHUNKY, MSG_RESET, {1, TWCC_BADCAP, 0, 0, 0}},
    {ICAP_THRESHOLD, MSG_GETCURRENT, {0, 0, TWON_ONEVALUE, TWTY_FIX32, 128}},
    {ICAP_BITDEPTH, MSG_GET, {0, 0, TWON_ONEVALUE, TWTY_UINT16, 8}},
    {0x1234, MSG_GET, {1, TWCC_BADCAP, 0, 0, 0}},
};

TEST(CapabilityNegotiationTest, EachCapabilityAnswersEachMessage) {
  // A fresh harness per case keeps one case's set or reset from reaching the next.
  for (const Case& c : kCases) {
    SourceHarness h;
    // Capabilities are reset, like set, in state 4 only.
    h.ToState(c.msg == MSG_RESET ? 4 : 5);
    const Answer a = Ask(h, c.cap, c.msg);
    const Answer& e = c.expected;
    EXPECT_EQ(e.rc, a.rc) << std::hex << c.cap << " msg " << c.msg;
    EXPECT_EQ(e.cc, a.cc) << std::hex << c.cap << " msg " << c.msg;
    EXPECT_EQ(e.conType, a.conType) << std::hex << c.cap << " msg " << c.msg;
    if (e.itemType) {
      EXPECT_EQ(e.itemType, a.itemType) << std::hex << c.cap;
      EXPECT_EQ(e.item, a.item) << std::hex << c.cap << " msg " << c.msg;
    }
  }
}

// 3508 / 300 is 11.69333, and its fraction times 65536 is 45438.3, stored as 45438. -0.5 gives
// Whole -1 with Frac 0x8000, because the fraction adds upward.
TEST(CapabilityNegotiationTest, Fix32ConversionsRoundHalfAwayFromZero) {
  struct Case {
    double value;
    TW_INT16 whole;
    TW_UINT16 frac;
  } cases[] = {{-100, -100, 0}, {8.5, 8, 0x8000}, {3508.0 / 300, 11, 45438}, {-0.5, -1, 0x8000}};
  for (const Case& c : cases) {
    const TW_FIX32 fix = ToFix32(c.value);
    EXPECT_EQ(c.whole, fix.Whole) << c.value;
    EXPECT_EQ(c.frac, fix.Frac) << c.value;
    EXPECT_NEAR(c.value, FromFix32(fix), 1.0 / 65536) << c.value;
    EXPECT_EQ(c.whole, WholeOfItem(Fix32Item(fix)));
  }
}

// Threshold 300 reads back as 44, which is 256 less, and brightness -20.75 is stored rounded to
// -21. Bit depth 8 is refused once the pixel type is RGB, while 24 is taken. A refused transfer
// count of 0 or -2 (0xFFFE) leaves XferCountCurrent at 1, and an accepted 3 becomes ScanAreaCount.
TEST(CapabilityNegotiationTest, SetStoresOrRefusesValues) {
  SourceHarness h;
  h.ToState(4);
  EXPECT_EQ(TWRC_SUCCESS, h.SetOne(ICAP_THRESHOLD, TWTY_FIX32, 300));
  EXPECT_EQ(44, int{h.source.Session().CurrentRequest.Param.Threshold});
  EXPECT_EQ(TWRC_SUCCESS, h.SetOne(ICAP_BRIGHTNESS, TWTY_FIX32, Fix32Item(ToFix32(-20.75))));
  EXPECT_EQ(-21, int{h.source.Session().CurrentRequest.ToneA[3]});
  EXPECT_EQ(TWRC_FAILURE, h.SetOne(ICAP_PIXELTYPE, TWTY_UINT16, 3));
  EXPECT_EQ(TWCC_BADVALUE, h.Condition());
  EXPECT_EQ(TWRC_SUCCESS, h.SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB));
  EXPECT_EQ(TWRC_FAILURE, h.SetOne(ICAP_BITDEPTH, TWTY_UINT16, 8));
  EXPECT_EQ(TWRC_SUCCESS, h.SetOne(ICAP_BITDEPTH, TWTY_UINT16, 24));
  EXPECT_EQ(TWRC_FAILURE, h.SetOne(ICAP_XFERMECH, TWTY_UINT16, 7));
  EXPECT_EQ(TWSX_NATIVE, h.source.Session().XferMech);
  EXPECT_EQ(TWRC_SUCCESS, h.SetOne(CAP_INDICATORS, TWTY_BOOL, 0));
  EXPECT_EQ(0, h.source.Session().Indicators);
  for (TW_UINT32 refused : {0u, 0xFFFEu}) {
    EXPECT_EQ(TWRC_FAILURE, h.SetOne(CAP_XFERCOUNT, TWTY_INT16, refused));
    EXPECT_EQ(TWCC_BADVALUE, h.Condition());
    EXPECT_EQ(1, h.source.Session().XferCountCurrent);
  }
  EXPECT_EQ(TWRC_SUCCESS, h.SetOne(CAP_XFERCOUNT, TWTY_INT16, 3));
  EXPECT_EQ(3, h.source.Session().ScanAreaCount);
  EXPECT_EQ(TWRC_FAILURE, h.SetOne(CAP_SUPPORTEDCAPS, TWTY_UINT16, 1));
  EXPECT_EQ(TWCC_BADCAP, h.Condition());
}

// A null container gives BADVALUE, a 4-byte block is too short for the 6-byte TW_ONEVALUE, and a
// range container on the threshold gives BADCAP.
TEST(CapabilityNegotiationTest, BadContainersAreRefused) {
  SourceHarness h;
  h.ToState(4);
  TW_CAPABILITY missing{ICAP_THRESHOLD, TWON_ONEVALUE, nullptr};
  EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_CAPABILITY, MSG_SET, &missing));
  EXPECT_EQ(TWCC_BADVALUE, h.Condition());
  TW_CAPABILITY shortBlock{ICAP_THRESHOLD, TWON_ONEVALUE, h.memory.Alloc(4)};
  EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_CAPABILITY, MSG_SET, &shortBlock));
  TW_CAPABILITY range{ICAP_THRESHOLD, TWON_RANGE, h.memory.Alloc(sizeof(TW_RANGE))};
  EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_CAPABILITY, MSG_SET, &range));
  EXPECT_EQ(TWCC_BADCAP, h.Condition());
  range.Cap = ICAP_PIXELTYPE;  // another container leaves the pixel type alone
  EXPECT_EQ(TWRC_SUCCESS, h.Control(DAT_CAPABILITY, MSG_SET, &range));
}

TEST(CapabilityNegotiationTest, NoMemoryIsLowMemory) {
  SourceHarness h;
  h.ToState(4);
  // With failAbove at 0 the memory fake hands out no block, and the GET reports that as
  // TWCC_LOWMEMORY.
  h.memory.failAbove = 0;
  TW_CAPABILITY capability{ICAP_BRIGHTNESS, 0, nullptr};
  EXPECT_EQ(TWRC_FAILURE, h.Control(DAT_CAPABILITY, MSG_GET, &capability));
  EXPECT_EQ(TWCC_LOWMEMORY, h.Condition());
}

TEST(CapabilityNegotiationTest, SupportedCapsAndEnumerationsAreLaidOut) {
  SourceHarness h;
  h.ToState(4);
  TW_CAPABILITY capability{CAP_SUPPORTEDCAPS, 0, nullptr};
  ASSERT_EQ(TWRC_SUCCESS, h.Control(DAT_CAPABILITY, MSG_GET, &capability));
  EXPECT_EQ(TWON_ARRAY, capability.ConType);
  const std::vector<uint8_t>& block = *h.memory.Find(capability.hContainer);
  // A 6-byte array head plus 22 UINT16 capability ids makes 50 bytes; the first and last ids are
  // read little-endian from bytes 6-7 and 48-49.
  ASSERT_EQ(6u + 22 * 2, block.size());
  const auto head = h.memory.Read<TW_ARRAY>(capability.hContainer);
  EXPECT_EQ(22u, TW_UINT32(head.NumItems));
  const uint16_t first = uint16_t(block[6] | block[7] << 8), last = uint16_t(block[48] | block[49] << 8);
  EXPECT_EQ(CAP_XFERCOUNT, first);
  EXPECT_EQ(CAP_SUPPORTEDCAPS, last);

  TW_CAPABILITY types{ICAP_PIXELTYPE, 0, nullptr};
  h.SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW);
  ASSERT_EQ(TWRC_SUCCESS, h.Control(DAT_CAPABILITY, MSG_GET, &types));
  const auto enumeration = h.memory.Read<TW_ENUMERATION>(types.hContainer);
  // Three pixel types are listed. After setting TWPT_BW the current index is 0 while the default
  // stays at 1, and the block is 14 + 3 * 2 = 20 bytes.
  EXPECT_EQ(3u, TW_UINT32(enumeration.NumItems));
  EXPECT_EQ(0u, TW_UINT32(enumeration.CurrentIndex));
  EXPECT_EQ(1u, TW_UINT32(enumeration.DefaultIndex));
  EXPECT_EQ(14u + 3 * 2, h.memory.Size(types.hContainer));
}

TEST(CapabilityNegotiationTest, NoOpticalResolutionGivesNoPhysicalSize) {
  SourceHarness h;
  // Set before ToState, since opening reads the scanner's capabilities. The physical width above
  // comes from 5100 / 600, and with this resolution at 0 the height is refused with
  // TWCC_OPERATIONERROR.
  h.ui.caps.OpticalDPI[0] = 0;
  h.ToState(4);
  EXPECT_EQ(TWCC_OPERATIONERROR, Ask(h, ICAP_PHYSICALHEIGHT, MSG_GET).cc);
}

}  // namespace
