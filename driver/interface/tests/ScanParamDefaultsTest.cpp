/*
 * Tests ScanParamDefaults. FillDefaultCaps gives the caps used without a scanner, and
 * FillDefaultScanParam builds a block from caps. ClampScanParam pulls a block's window, source and
 * channel inside the caps' limits, and FillDefaultPostProcessing sets the request fields outside
 * Param. Both fill and clamp return 1, or 0 while leaving the block untouched when the caps have
 * no usable optical resolution. Each test starts from the default caps, changes a few fields and
 * checks the resulting block.
 */
#include "ScanParamDefaults.h"

#include <gtest/gtest.h>

#include <limits>
#include <cstring>

namespace {

ScannerCaps DefaultCaps() {
  ScannerCaps caps;
  FillDefaultCaps(caps);
  return caps;
}

ScanParamBlock DefaultBlock(const ScannerCaps& caps) {
  ScanParamBlock block;
  // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT.
  EXPECT_EQ(1, FillDefaultScanParam(caps, block));
  return block;
}

TEST(ScanParamDefaults, DefaultBlockWithoutScanner) {
  const ScanParamBlock block = DefaultBlock(DefaultCaps());
  EXPECT_EQ(1, block.Reserved);
  EXPECT_EQ(1, block.ChannelSwitch);
  EXPECT_EQ(1, block.MotorSwitch);
  EXPECT_EQ(0, block.StartOption);
  EXPECT_EQ(kScanColour, block.ScanMode);
  EXPECT_EQ(300, block.Resolution);
  const int16_t exposure[4] = {10, 130, 140, 100};
  EXPECT_EQ(0, std::memcmp(exposure, block.Exposure, sizeof exposure));
  EXPECT_EQ(0, block.Attachment);
  EXPECT_EQ(kChannelLuminance, block.ImgChannel);
  EXPECT_EQ(128, block.Threshold);
  EXPECT_EQ(0, block.AreaSeq);
  EXPECT_FLOAT_EQ(0.0f, block.Left);
  EXPECT_FLOAT_EQ(0.0f, block.Top);
  EXPECT_FLOAT_EQ(8.5f, block.Right);
  // The default glass is 2550 x 3508 lines at 300 dpi, so the window spans 2550 / 300 = 8.5 by
  // 3508 / 300 ≈ 11.6933 inches.
  EXPECT_NEAR(11.6933, block.Bottom, 1e-4);
}

TEST(ScanParamDefaults, DefaultBlockFollowsTheDefaultSourceAndGrayChannel) {
  ScannerCaps caps = DefaultCaps();
  // Source 1's window is given in 600-dpi lines: 60 / 600 = 0.1, 1200 / 600 = 2.0 and 3000 / 600 =
  // 5.0 inches. With CanHwTrueGray at 0 the default channel becomes green instead of luminance.
  caps.OpticalDPI[0] = 600;
  caps.PaperSource = 1;
  caps.WindowLeft[1] = 60;
  caps.WindowRight[1] = 1200;
  caps.WindowBottom[1] = 3000;
  caps.CanHwTrueGray = 0;
  const ScanParamBlock block = DefaultBlock(caps);
  EXPECT_EQ(1, block.Attachment);
  EXPECT_EQ(kChannelGreen, block.ImgChannel);
  EXPECT_FLOAT_EQ(0.1f, block.Left);
  EXPECT_FLOAT_EQ(2.0f, block.Right);
  EXPECT_FLOAT_EQ(5.0f, block.Bottom);
}

TEST(ScanParamDefaults, UnusableCapsLeaveTheBlockAlone) {
  ScannerCaps caps = DefaultCaps();
  caps.OpticalDPI[0] = 0;
  ScanParamBlock block;
  // The 0x5A fill plus the memcmp below prove that neither call writes to the block when
  // OpticalDPI is 0.
  std::memset(&block, 0x5A, sizeof block);
  ScanParamBlock before = block;
  EXPECT_EQ(0, FillDefaultScanParam(caps, block));
  EXPECT_EQ(0, ClampScanParam(caps, block));
  EXPECT_EQ(0, std::memcmp(&before, &block, sizeof block));

  caps = DefaultCaps();
  caps.PaperSource = 9;  // out of range in the INI file: source 0 serves
  EXPECT_EQ(0, DefaultBlock(caps).Attachment);
}

TEST(ScanParamDefaults, PostProcessingDefaults) {
  ScanRequest request;
  std::memset(&request, 0x5A, sizeof request);
  FillDefaultPostProcessing(request);
  EXPECT_EQ(1, request.Shading);
  EXPECT_EQ(1, request.NoColorTable);
  EXPECT_EQ(0, request.ToneAdjust);
  EXPECT_EQ(0u, request.UserPattern);
  EXPECT_EQ(0, request.DibOrder);
  // Only the post-processing fields change; Param keeps its 0x5A fill.
  EXPECT_EQ(0x5A5A5A5A, request.Param.Reserved) << "the parameter block is not touched";
}

struct ClampCase {
  const char* what;
  float left, top, right, bottom;
  int16_t attachment, channel;
  float wantLeft, wantTop, wantRight, wantBottom;
  int16_t wantAttachment, wantChannel;
};

TEST(ScanParamDefaults, ClampScanParam) {
  // Glass 2550 x 3508 at 300 dpi; home sensor 150 lines above the glass top.
  ScannerCaps caps = DefaultCaps();
  caps.MotorFrontHome[1] = -150;
  caps.MotorRearHome[0] = 1;
  caps.MotorRearHome[1] = -150;
  const float glassRight = 8.5f, glassBottom = 3508.0f / 300;
  // A home sensor at -150 lines lies 0.5 inch above the glass, and the top may go a further 0.2
  // inch, down to -0.7.
  const float topLimit = -150.0f / 300 - 0.2f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Expected results: coordinates outside the glass go to 0, topLimit or the glass edges; a left
  // or top past its opposite edge is set equal to it; sources 7 and -1 and channels 4 and -1
  // become 0; NaN coordinates take 0 and the glass edges.
  const ClampCase cases[] = {
      {"inside", 1, 1, 2, 2, 0, 1, 1, 1, 2, 2, 0, 1},
      {"beyond the glass", -1, -5, 20, 20, 0, 0, 0, topLimit, glassRight, glassBottom, 0, 0},
      {"left past right", 3, 1, 2, 2, 0, 0, 2, 1, 2, 2, 0, 0},
      {"top past bottom", 1, 3, 2, 2, 0, 0, 1, 2, 2, 2, 0, 0},
      {"bad source and channel", 1, 1, 2, 2, 7, 4, 1, 1, 2, 2, 0, 0},
      {"negative source", 1, 1, 2, 2, -1, -1, 1, 1, 2, 2, 0, 0},
      {"not a number", nan, nan, nan, nan, 0, 0, 0, 0, glassRight, glassBottom, 0, 0},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScanParamBlock block = DefaultBlock(caps);
    block.Left = c.left, block.Top = c.top, block.Right = c.right, block.Bottom = c.bottom;
    block.Attachment = c.attachment, block.ImgChannel = c.channel;
    block.ScanMode = 7;  // not checked
    ASSERT_EQ(1, ClampScanParam(caps, block));
    EXPECT_FLOAT_EQ(c.wantLeft, block.Left);
    EXPECT_FLOAT_EQ(c.wantTop, block.Top);
    EXPECT_FLOAT_EQ(c.wantRight, block.Right);
    EXPECT_FLOAT_EQ(c.wantBottom, block.Bottom);
    EXPECT_EQ(c.wantAttachment, block.Attachment);
    EXPECT_EQ(c.wantChannel, block.ImgChannel);
    EXPECT_EQ(7, block.ScanMode);
  }
}

// Clamping also turns a luminance request into green when the hardware has no true gray.
TEST(ScanParamDefaults, ClampTurnsLuminanceIntoGreenWithoutTrueGray) {
  ScannerCaps caps = DefaultCaps();
  caps.CanHwTrueGray = 0;
  ScanParamBlock block = DefaultBlock(caps);
  block.ImgChannel = kChannelLuminance;
  ClampScanParam(caps, block);
  EXPECT_EQ(kChannelGreen, block.ImgChannel);
}

TEST(ScanParamDefaults, WindowsStayValidWithAFrontHomeAsRearHome) {
  // A configuration loaded with its rear end known copies the front home
  // position into MotorRearHome[1]; the window must keep its height.
  ScannerCaps caps = DefaultCaps();
  caps.MotorFrontHome[1] = -150;
  caps.MotorRearHome[0] = 1;
  caps.MotorRearHome[1] = -150;
  ScanParamBlock block = DefaultBlock(caps);
  ClampScanParam(caps, block);
  // The clamped window must keep a positive height that is close to the full glass.
  EXPECT_GT(block.Bottom, block.Top);
  EXPECT_GT(block.Bottom, 11.0f);
}

}  // namespace
