/*
 * Table-driven tests of ScanTables' pure calculations. They cover picking a listed resolution and
 * choosing optical, motor and scan resolutions. They also cover line-sequential rates, clamping a
 * window to optical pixels and lines, start register bytes per scan mode, line-table filling, wait
 * byte counts and the quality fallback. Caps600 gives optical 600/300, motor 1200/600 and a 5100
 * by 7020 glass, and Window builds a parameter block whose edges are in inches.
 */
#include "ScanTables.h"

#include "ScanRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ScannerCaps Caps600() {
  ScannerCaps caps{};
  caps.OpticalDPI[0] = 600;
  caps.OpticalDPI[1] = 300;
  caps.MotorDPI[0] = 1200;
  caps.MotorDPI[1] = 600;
  caps.WindowRight[0] = 5100;
  caps.WindowBottom[0] = 7020;
  return caps;
}

ScanParamBlock Window(float left, float top, float right, float bottom) {
  ScanParamBlock block{};
  block.Left = left;
  block.Top = top;
  block.Right = right;
  block.Bottom = bottom;
  return block;
}

// The list ends at its first 0. At 450, equally far from 300 and 600, the higher one wins, while
// 449 is nearer 300. Requests outside the list take its nearest end, and an empty list yields 0.
TEST(ScanTablesTest, PicksTheResolutionNearestAbove) {
  const int16_t list[10] = {600, 300, 0};
  struct {
    int dpi, pick;
  } cases[] = {{450, 600}, {449, 300}, {100, 300}, {2400, 600}, {0, 300}};
  for (auto c : cases) EXPECT_EQ(ScanTables::PickResolution(list, c.dpi), c.pick) << c.dpi;
  const int16_t empty[10] = {};
  EXPECT_EQ(ScanTables::PickResolution(empty, 300), 0);
}

// With hardware scaling, 200 dpi takes optical 300 and motor 600 and scans at 200 both ways.
// Without it, 1000 dpi takes motor 1200, scans lines at 1200 and sets fullStep.
TEST(ScanTablesTest, ChooseResolutionScalesInTheScannerOnlyWithHwScaling) {
  const ScannerCaps caps = Caps600();
  ScanTables::Resolutions r = ScanTables::ChooseResolution(caps, true, 200);
  EXPECT_EQ(r.xDpi, 300);
  EXPECT_EQ(r.motorDpi, 600);
  EXPECT_EQ(r.xScanDpi, 200);
  EXPECT_EQ(r.yScanDpi, 200);
  EXPECT_FALSE(r.fullStep);
  r = ScanTables::ChooseResolution(caps, false, 1000);
  EXPECT_EQ(r.motorDpi, 1200);
  EXPECT_EQ(r.yScanDpi, 1200);
  EXPECT_TRUE(r.fullStep);
}

// A result of 0 means no raised rate. The cases show it for y 101, for diff 0 and for diff 8 with
// motor 400.
TEST(ScanTablesTest, LineSequentialRows) {
  struct {
    int diff, motor, y, raised;
  } cases[] = {{4, 300, 100, 300}, {4, 300, 101, 0}, {4, 1200, 400, 600}, {8, 300, 50, 150},
               {8, 600, 100, 300}, {8, 150, 50, 75},  {0, 300, 50, 0},     {8, 400, 50, 0}};
  for (auto c : cases)
    EXPECT_EQ(ScanTables::LineSequentialDpi(c.diff, c.motor, c.y), c.raised) << c.diff << " " << c.motor << " " << c.y;
}

TEST(ScanTablesTest, WindowIsClampedToTheGlassAndMustKeepPixelsAndLines) {
  const ScannerCaps caps = Caps600();
  ScanTables::Window w;
  // At 600 dpi an inch is 600 optical pixels. Left 1 gives x0 600, a one-inch width gives 600 and
  // the half-inch height gives 300 lines.
  ASSERT_TRUE(ScanTables::ComputeWindow(caps, Window(1, 1, 2, 1.5f), 600, 600, false, w));
  EXPECT_EQ(w.x0, 600);
  EXPECT_EQ(w.width, 600);
  EXPECT_EQ(w.yStart, 600);
  EXPECT_EQ(w.lines, 300);
  // Edges past the glass are clamped to 0 and 5100 in optical pixels, while width counts scan
  // pixels, so at 300 dpi it is 2550.
  ASSERT_TRUE(ScanTables::ComputeWindow(caps, Window(-1, 0, 100, 100), 300, 600, false, w));
  EXPECT_EQ(w.x0, 0);
  EXPECT_EQ(w.x1, 5100);
  EXPECT_EQ(w.width, 2550);
  EXPECT_EQ(w.yEnd, 7020);
  ASSERT_TRUE(ScanTables::ComputeWindow(caps, Window(0, 0, 1, 0.0175f), 600, 600, true, w));
  EXPECT_EQ(w.lines, 9);  // 10 lines rounded down to a multiple of 3
  EXPECT_EQ(w.yEnd, 9);
  // These are rejected: right before left, bottom before top, a width or height under one pixel
  // (0.0005 inch is 0.3 pixels at 600 dpi), and a left edge at 5400, past the 5100 glass. A zero
  // scan resolution also fails.
  const ScanParamBlock bad[] = {Window(2, 0, 1, 1), Window(0, 1, 1, 0.5f), Window(0, 0, 0.0005f, 1),
                                Window(0, 0, 1, 0.0001f), Window(9, 0, 10, 1)};
  for (const ScanParamBlock& b : bad) EXPECT_FALSE(ScanTables::ComputeWindow(caps, b, 600, 600, false, w));
  EXPECT_FALSE(ScanTables::ComputeWindow(caps, Window(0, 0, 1, 1), 0, 600, false, w));
}

// The calibration strips under the lid lie above the glass: a window may
// start there, up to the home position, and only when the model has one.
TEST(ScanTablesTest, WindowAboveTheGlassReachesUpToHome) {
  ScannerCaps caps = Caps600();
  caps.MotorFrontHome[0] = 1;
  caps.MotorFrontHome[1] = -400;
  ScanTables::Window w;
  // Lines here run at 1200 per inch, so yStart is in those lines and the 5/600-inch height gives
  // 10 lines.
  ASSERT_TRUE(ScanTables::ComputeWindow(caps, Window(0, -400 / 600.0f, 1, -395 / 600.0f), 600, 1200, false, w));
  EXPECT_EQ(w.yStart, -798);  // -400 + 0.5 truncated: -399 optical lines
  EXPECT_EQ(w.lines, 10);
  // A top two inches above the glass is clamped to the home position at -400.
  ASSERT_TRUE(ScanTables::ComputeWindow(caps, Window(0, -2, 1, -0.5f), 600, 600, false, w));
  EXPECT_EQ(w.yStart, -400);
  EXPECT_EQ(w.yEnd, -299);
  // Without a front home, the area above the glass is refused.
  caps.MotorFrontHome[0] = 0;
  EXPECT_FALSE(ScanTables::ComputeWindow(caps, Window(0, -0.5f, 1, -0.1f), 600, 600, false, w));
}

// Backward full-step adds 0x28 to reg5. Mode -1 gives the registers of mode 1 on channel 0 but
// front-end code 0, and mode 3 is refused.
TEST(ScanTablesTest, StartBytesOverTheScanModes) {
  struct {
    int mode, channel, channelSwitch, motorSwitch, option;
    bool forward, fullStep;
    int reg3, reg4, reg5, bits, code;
  } cases[] = {
      {0, 0, 1, 1, 0, true, false, 0x70, 0xA2, 0x00, 7, 0},
      {0, 0, 1, 1, 0, false, true, 0x70, 0xA2, 0x28, 7, 0},
      {1, 0, 1, 1, 0, true, false, 0x70, 0x22, 0x04, 7, 3},
      {1, 1, 1, 1, 0, true, true, 0x40, 0x22, 0x08, 4, 3},
      {1, 2, 1, 0, 0, true, false, 0x20, 0x22, 0x40, 2, 4},
      {2, 3, 1, 1, 1, true, false, 0x10, 0x66, 0x00, 1, 5},
      {-1, 0, 1, 1, 0, true, false, 0x70, 0x22, 0x04, 7, 0},
      {0, 0, 0, 1, 1, true, false, 0x80, 0xA6, 0x00, 7, 0},
  };
  for (auto c : cases) {
    ScanTables::StartBytes b;
    ASSERT_TRUE(ScanTables::ChooseStartBytes(c.mode, c.channel, c.channelSwitch, c.motorSwitch, c.option, c.forward,
                                             c.fullStep, b));
    EXPECT_EQ(b.reg3, c.reg3) << c.mode;
    EXPECT_EQ(b.reg4, c.reg4) << c.mode;
    EXPECT_EQ(b.reg5, c.reg5) << c.mode;
    EXPECT_EQ(b.channelBits, c.bits) << c.mode;
    EXPECT_EQ(b.frontEndCode, c.code) << c.mode;
  }
  ScanTables::StartBytes b;
  EXPECT_FALSE(ScanTables::ChooseStartBytes(3, 0, 1, 1, 0, true, false, b));
}

TEST(ScanTablesTest, LineTableTakesChannelBitsAndEndEntries) {
  std::vector<uint8_t> table = {0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0};
  // Each marked entry takes the channel bits (4 here). 0x80 end entries follow the last used
  // entry, and bytes past them keep their value.
  ScanTables::FillLineTable(table.data(), int(table.size()), 5, 2, false, false, 4);
  EXPECT_EQ(table, (std::vector<uint8_t>{0, 0, 4, 4, 0, 4, 0x80, 0x80, 0x80, 0x80, 0, 0}));

  std::vector<uint8_t> seq = {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  // Line-sequential tables cycle 4, 2, 1 over the marked lines; with the sixth argument true the
  // order is 1, 2, 4.
  ScanTables::FillLineTable(seq.data(), int(seq.size()), 7, 1, true, false, 7);
  EXPECT_EQ(seq, (std::vector<uint8_t>{0, 4, 2, 1, 4, 2, 1, 0x80, 0x80, 0x80, 0x80, 0x80}));
  seq = {0, 1, 1, 1, 0, 0, 0, 0};
  ScanTables::FillLineTable(seq.data(), int(seq.size()), 4, 1, true, true, 7);
  EXPECT_EQ(seq, (std::vector<uint8_t>{0, 1, 2, 4, 0x80, 0x80, 0x80, 0x80}));
  // A mask at half the motor's rate: the colours follow the kept lines.
  seq = {0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0};
  ScanTables::FillLineTable(seq.data(), int(seq.size()), 9, 1, true, false, 7);
  EXPECT_EQ(seq, (std::vector<uint8_t>{0, 0, 4, 0, 2, 0, 1, 0, 4, 0x80, 0x80, 0x80, 0x80, 0x80}));
}

TEST(ScanTablesTest, ReadWaits) {
  // A non-negative read count is used as it stands. The wave cases show a cap of 0x7000, even for
  // a configured 40000.
  EXPECT_EQ(ScanTables::ReadWaitBytes(-10, 7500), 32768);
  EXPECT_EQ(ScanTables::ReadWaitBytes(-1, 1000), 2048);
  EXPECT_EQ(ScanTables::ReadWaitBytes(64, 7500), 64);
  EXPECT_EQ(ScanTables::WaveWaitBytes(-10, 7500), 0x7000);
  EXPECT_EQ(ScanTables::WaveWaitBytes(-1, 100), 2048);
  EXPECT_EQ(ScanTables::WaveWaitBytes(40000, 1), 0x7000);
}

TEST(ScanTablesTest, QualityFallsBackToRawWhereTheDecoderCannot) {
  // Quality 5 is kept at 300 and 600 dpi but not at 400. Qualities 6 and 7 fall back to 0, and 8
  // is kept.
  EXPECT_EQ(ScanTables::ScanQualityFor(5, 400), 0);
  EXPECT_EQ(ScanTables::ScanQualityFor(5, 300), 5);
  EXPECT_EQ(ScanTables::ScanQualityFor(5, 600), 5);
  EXPECT_EQ(ScanTables::ScanQualityFor(6, 300), 0);
  EXPECT_EQ(ScanTables::ScanQualityFor(7, 300), 0);
  EXPECT_EQ(ScanTables::ScanQualityFor(8, 300), 8);
}

}  // namespace
