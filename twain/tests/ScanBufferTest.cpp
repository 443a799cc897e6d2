/*
 * Checks the scan buffer helpers: how AllocScanBuffer sizes a band from the image and the limits,
 * and how it halves the band when allocation fails. It also checks how ClampedLimits replaces
 * settings that are not positive, and which sizes ImageFits accepts.
 */
#include "ScanBuffer.h"
#include "TwainFakes.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanBufferTest, BandSizesFollowTheLimits) {
  // Each row gives the line bytes, the height, the limits (fraction, MB cap, KB floor), the memory
  // limit and the expected band bytes.
  struct Case {
    int32_t lineBytes;
    int32_t height;
    BufferLimits limits;
    size_t failAbove;
    uint32_t bytes;
  } cases[] = {
      {3000, 300, {}, size_t(-1), 112500},                      // 37 lines
      {4000, 10000, {8, 1, 64}, size_t(-1), 1048576},           // 40 MB image
      {100, 10, {}, size_t(-1), 65536},                         // lower bound
      {3000, 300, {}, 112500 / 2 + 65536, 56250},               // halved once
      {3000, 300, {}, 65536 + 14000, 0},                        // never 5 lines
      {2000000, 4, {8, 1, 64}, size_t(-1), 2000000},            // at least one line
  };
  // For example, 3000 × 300 = 900000 bytes / 8 = 112500; 40 MB / 8 is capped at 1 MB; 1000 / 8
  // rises to 64 KB; a refused 112500 halves to 56250; and one line of 2000000 beats the cap.
  for (const Case& c : cases) {
    FakeMemory memory;
    memory.failAbove = c.failAbove;
    TW_HANDLE block = nullptr;
    EXPECT_EQ(c.bytes, AllocScanBuffer(memory, c.lineBytes, c.height, c.limits, block)) << c.lineBytes;
    EXPECT_EQ(c.bytes != 0, block != nullptr);
    if (block) {
      // Each block holds 65536 bytes beyond the returned size.
      EXPECT_EQ(c.bytes + 65536u, memory.Size(block));
    }
  }
}

TEST(ScanBufferTest, NonPositiveIniValuesTakeTheDefaults) {
  // Values that are not positive become 8, 2 and 64; a positive one is kept.
  const BufferLimits limits = ClampedLimits(0, -3, -1);
  EXPECT_EQ(8, limits.frac);
  EXPECT_EQ(2, limits.maxMb);
  EXPECT_EQ(64, limits.minKb);
  EXPECT_EQ(5, ClampedLimits(5, 1, 0).frac);
}

TEST(ScanBufferTest, ImagesBeyondFourGigabytesDoNotFit) {
  EXPECT_TRUE(ImageFits(65536, 65535, 24));
  // 65536 × 65535 stays under 2^32, but 65536 × 65536 reaches it; a zero first argument is
  // refused.
  EXPECT_FALSE(ImageFits(65536, 65536, 8));
  EXPECT_FALSE(ImageFits(0, 100, 8));
}

}  // namespace
