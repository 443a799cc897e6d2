/*
 * Checks LineEncoder bit for bit on tiny lines: coded and raw segments, pixel copy, a one-sample
 * line and lossy levels. It also checks that automatic mode sends noisy lines raw, and covers the
 * segment-length and supported-size rules.
 */
#include "LineEncoder.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LineEncoderTest, ProducesTheExactBits) {
  using Mode = LineEncoder::SegmentMode;
  struct Case {
    const char* name;
    int width, quality;
    Mode mode;
    std::vector<uint8_t> pixels, bytes;
  } cases[] = {
      // 01100100 1 001 1 | 000
      {"coded line", 3, 0, Mode::kAuto, {100, 101, 101}, {0x64, 0x98}},
      // 00001010 0 00000101 11111011 | 0000000
      {"raw line", 3, 0, Mode::kRaw, {10, 15, 10}, {0x0A, 0x02, 0xFD, 0x80}},
      // 11111111 1 011 | 0000: pixel copy codes 255 as -1
      {"pixel copy", 2, 7, Mode::kAuto, {255, 255}, {0xFF, 0xB0}},
      // 00101010: a one-sample line carries no mode bit
      {"one sample", 1, 0, Mode::kAuto, {42}, {0x2A}},
      // 01100100 1 001: level 4 turns +5 into the residual +1 (reconstructed +7)
      {"lossy", 2, 4, Mode::kCoded, {100, 105}, {0x64, 0x90}},
  };
  for (const Case& c : cases) {
    // The arguments are width, dpi 600, quality level and segment mode; each case encodes a single
    // line.
    LineEncoder encoder(c.width, 600, c.quality, c.mode);
    encoder.EncodeLine(c.pixels.data());
    EXPECT_EQ(encoder.Bytes(), c.bytes) << c.name;
  }
}

TEST(LineEncoderTest, AutomaticModeSendsNoiseRaw) {
  std::vector<uint8_t> noise(600);
  uint32_t state = 1;
  // A fixed-seed linear congruential generator whose top byte gives repeatable noise.
  for (uint8_t& p : noise) p = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  LineEncoder encoder(600, 600, 0);
  encoder.EncodeLine(noise.data());
  // A raw line costs 8 bits for the first sample, one mode bit and 8 bits for each of the other
  // 599 samples: 4801 bits.
  EXPECT_EQ(encoder.BitCount(), 8u + 1u + 8u * 599u);
}

TEST(LineEncoderTest, SegmentLengthFollowsTheResolution) {
  // 5200 pixels split into 2600-pixel segments at 600 and 400 dpi but into 1325 at 300 dpi, while
  // a 1000-pixel line stays whole.
  EXPECT_EQ(LineEncoder::SegmentLength(5200, 300), 1325);
  EXPECT_EQ(LineEncoder::SegmentLength(5200, 600), 2600);
  EXPECT_EQ(LineEncoder::SegmentLength(5200, 400), 2600);
  EXPECT_EQ(LineEncoder::SegmentLength(1000, 300), 1000);
  // Supports refuses 5201 pixels and quality 5 but accepts quality 7.
  EXPECT_FALSE(LineEncoder::Supports(5201, 0));
  EXPECT_FALSE(LineEncoder::Supports(100, 5));
  EXPECT_TRUE(LineEncoder::Supports(100, 7));
}
