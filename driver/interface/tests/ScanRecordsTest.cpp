/*
 * Tests the conversions in ScanRecords, each as a table of inputs and results: quality codes to
 * register and decoder values, communication modes to port-mode lists and back, and the byte
 * length of a scan line. A final check pins where DibOrder sits in the record's raw bytes.
 */
#include "ScanRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ScanRecords, QualityCodes) {
  struct Case {
    int quality;
    uint8_t reg17;
    int decoder;
    bool decodable;
  };
  // Quality 0 gives register 0 and decoder -1. Qualities 1 to 8 give 0x80 plus quality - 1, with
  // decoder level quality - 1, and qualities 6 and 7 cannot be decoded.
  const Case cases[] = {
      {0, 0x00, -1, true}, {1, 0x80, 0, true}, {5, 0x84, 4, true},
      {6, 0x85, 5, false}, {7, 0x86, 6, false}, {8, 0x87, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    EXPECT_EQ(c.reg17, QualityRegister(c.quality));
    EXPECT_EQ(c.decoder, QualityDecoderLevel(c.quality));
    EXPECT_EQ(c.decodable, IsDecodableQuality(c.quality));
  }
}

TEST(ScanRecords, CommModeToPortModes) {
  struct Case {
    int comm;
    int modes[4];
  };
  const int none = -1;
  // kCommAuto tries port modes 4, 3 and 2 in that order, and -1 fills unused slots. ECP, SCSI,
  // 1394 and codes out of range have no port mode.
  const Case cases[] = {
      {kCommAuto, {4, 3, 2, none}},       {kCommEcp, {none, none, none, none}},
      {kCommSpp, {1, none, none, none}},  {kCommLpt, {2, none, none, none}},
      {kCommEpp, {3, none, none, none}},  {kCommUsb, {4, none, none, none}},
      {kCommScsi, {none, none, none, none}}, {kComm1394, {none, none, none, none}},
      {8, {none, none, none, none}},      {-1, {none, none, none, none}},
  };
  for (const Case& c : cases) {
    const PortModeList list = PortModesOf(c.comm);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.modes[i], list.modes[i]) << "mode " << c.comm << " entry " << i;
  }
}

TEST(ScanRecords, CommModeReadBack) {
  // Port modes 0 to 3 read back as comms 1 to 4, both 4 and 5 read back as 5, and -1 stays -1.
  const int portModes[] = {0, 1, 2, 3, 4, 5, -1};
  const int comm[] = {1, 2, 3, 4, 5, 5, -1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(comm[i], CommModeOfPortMode(portModes[i])) << portModes[i];
}

TEST(ScanRecords, ScanLineBytes) {
  struct Case {
    int32_t width, bits, bytes;
  };
  // Bytes are width × bits rounded up to 4: 13 × 24 = 312 bits = 39 bytes, giving 40; 33 × 1 = 33
  // bits = 5 bytes, giving 8. Depths 2 and 0 give 0.
  const Case cases[] = {{13, 1, 4},  {33, 1, 8},   {13, 4, 8},   {13, 8, 16}, {12, 8, 12},
                        {13, 16, 28}, {13, 24, 40}, {13, 32, 52}, {13, 2, 0},  {13, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.bytes, ScanLineBytes(c.width, c.bits)) << c.width << "x" << c.bits;
}

TEST(ScanRecords, RequestCopiesKeepTheLineOrder) {
  ScanRequest request{};
  // On a little-endian layout the top byte 0x01 is the field's last byte, and it must land at byte
  // 140 of the copied record.
  request.DibOrder = 0x01000001;
  unsigned char bytes[sizeof(ScanRequest)];
  std::memcpy(bytes, &request, sizeof request);
  EXPECT_EQ(0x01, bytes[140]) << "DibOrder's last byte is byte 140";
}

}  // namespace
