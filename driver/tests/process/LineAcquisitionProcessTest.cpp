// Scans of a page on the virtual scanner's glass through ZqDrv32.dll,
// Duma32.dll and VirtualScanner.exe: after calibration the lines come back as
// the page, in colour, gray and line art, at 600 and 300 dpi, raw and
// compressed, for both orders of the sensor's colour rows, read in blocks
// whose borders the colour realignment crosses.
#include "ScannerCase.h"
#include "ScannerInterface.h"
#include "VirtualScannerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPageDpi = 600, kPageWidth = 600, kPageHeight = 480;
// The window in inches: inside the page, so that no line sees the lid, and
// within the model's white strip (CalibWhiteLeft 100), where every pixel is
// corrected. 384 x 360 pixels at 600 dpi.
constexpr float kLeft = 0.2f, kTop = 0.1f, kRight = 0.84f, kBottom = 0.7f;
// Calibrated white of red, green, blue: the model's CalibRefWhite.
constexpr int kWhite[3] = {235, 245, 245};
// Calibrated samples lie within this of the page scaled to the white.
constexpr int kTolerance = 4;
constexpr int kLossyTolerance = 8;

// Red in bands 24 lines high (a colour row read from the wrong line shows),
// green a diagonal ramp, blue in columns 20 pixels wide.
void PagePixel(int x, int y, uint8_t* rgb) {
  rgb[0] = uint8_t((y / 24) % 2 ? 220 : 40);
  rgb[1] = uint8_t(30 + (x + 2 * y) % 200);
  rgb[2] = uint8_t((x / 20) % 2 ? 200 : 60);
}

// What a page value reads after calibration, per channel; luminance as the
// scanner forms it from the three.
int Expected(int channel, const uint8_t* rgb) {
  if (channel < 3) return rgb[channel] * kWhite[channel] / 255;
  const int r = Expected(0, rgb), g = Expected(1, rgb), b = Expected(2, rgb);
  return (77 * r + 150 * g + 29 * b + 128) >> 8;
}

struct Scan {
  BmpInfoHeader header{};
  int32_t lineBytes = 0;
  std::vector<uint8_t> bytes;
  int Dpi(int32_t ppm) const { return int(ppm * 0.0254 + 0.5); }
  const uint8_t* Line(int y) const { return &bytes[size_t(y) * size_t(lineBytes)]; }
};

ScanParamBlock Window(int mode, int dpi, int channel) {
  ScanParamBlock block{};
  int16_t unused = 0;
  SH_GetDefaultScanParam(&unused, &block);
  block.ScanMode = int16_t(mode);
  block.Resolution = int16_t(dpi);
  block.ImgChannel = int16_t(channel);
  block.Left = kLeft;
  block.Top = kTop;
  block.Right = kRight;
  block.Bottom = kBottom;
  return block;
}

// A whole scan at a quality, linesPerCall lines to each SH_Scan.
Scan ScanWhole(ScanParamBlock block, int quality, int linesPerCall) {
  Scan scan;
  EXPECT_EQ(SH_SetScanQuality(quality), 1);
  int32_t bottomUp = 0;
  if (SH_ScanInit(&block, &scan.header, &scan.lineBytes, &bottomUp) != 1) {
    ADD_FAILURE() << "SH_ScanInit " << SH_GetErrCode();
    return scan;
  }
  EXPECT_EQ(bottomUp, 1);
  std::vector<uint8_t> buffer(size_t(linesPerCall) * size_t(scan.lineBytes));
  int lines = 0;
  for (int16_t n; lines < scan.header.biHeight && (n = SH_Scan(buffer.data(), int16_t(linesPerCall))) > 0;
       lines += n)
    scan.bytes.insert(scan.bytes.end(), buffer.begin(), buffer.begin() + size_t(n) * size_t(scan.lineBytes));
  EXPECT_EQ(SH_ScanEnd(), 1);
  EXPECT_EQ(lines, scan.header.biHeight) << SH_GetErrCode();
  return scan;
}

// Output samples that no page pixel under them explains: sample(x, y, k)
// against want(page pixel, k) for the components k of a pixel; the page
// pixels under an output pixel, and one more on each side, may explain it.
template <typename Sample, typename Want>
int Unexplained(const Scan& scan, int components, Sample sample, Want want, std::string& first) {
  const int xDpi = scan.Dpi(scan.header.biXPelsPerMeter), yDpi = scan.Dpi(scan.header.biYPelsPerMeter);
  const int x0 = int(kLeft * kPageDpi + 0.5f), y0 = int(kTop * kPageDpi + 0.5f);
  if (scan.bytes.size() < size_t(scan.header.biHeight) * size_t(scan.lineBytes) || xDpi <= 0 || yDpi <= 0) {
    first = "an incomplete scan";
    return -1;
  }
  int bad = 0;
  for (int y = 0; y < scan.header.biHeight; ++y)
    for (int x = 0; x < scan.header.biWidth; ++x)
      for (int k = 0; k < components; ++k) {
        const int got = sample(scan.Line(y), x, k);
        bool explained = false;
        for (int py = y0 + y * kPageDpi / yDpi - 1; !explained && py <= y0 + (y + 1) * kPageDpi / yDpi; ++py)
          for (int px = x0 + x * kPageDpi / xDpi - 1; !explained && px <= x0 + (x + 1) * kPageDpi / xDpi; ++px) {
            uint8_t rgb[3];
            PagePixel(px, py, rgb);
            explained = want(rgb, k, got);
          }
        if (!explained && bad++ == 0)
          first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " component " + std::to_string(k) +
                  " reads " + std::to_string(got);
      }
  return bad;
}

// Colour lines hold blue, green, red pixels.
int UnexplainedColour(const Scan& scan, int tolerance, std::string& first) {
  return Unexplained(
      scan, 3, [](const uint8_t* line, int x, int k) { return int(line[3 * x + k]); },
      [tolerance](const uint8_t* rgb, int k, int got) { return std::abs(got - Expected(2 - k, rgb)) <= tolerance; },
      first);
}

int UnexplainedGray(const Scan& scan, int channel, int tolerance, std::string& first) {
  return Unexplained(
      scan, 1, [](const uint8_t* line, int x, int) { return int(line[x]); },
      [channel, tolerance](const uint8_t* rgb, int, int got) {
        return std::abs(got - Expected(channel, rgb)) <= tolerance;
      },
      first);
}

// The gray channel of ImgChannel: 0 luminance, 1 red, 2 green, 3 blue.
int ChannelOf(int imgChannel) { return imgChannel == 0 ? 3 : imgChannel - 1; }

// The sensor's leading colour row and the model's line order agree; each
// order is a suite of its own with a server started for it.
struct RedLeads {
  static constexpr const char* kLeading = "red";
  static constexpr const char* kLineOrder = "1";
};
struct BlueLeads {
  static constexpr const char* kLeading = "blue";
  static constexpr const char* kLineOrder = "0";
};

template <typename Order>
class PageScans : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    saved_ = std::make_unique<ScannerCase::SavedIniFiles>();
    page_ = ScannerCase::WritePage("zq-acquisition-page.bmp", kPageWidth, kPageHeight, kPageDpi, PagePixel);
    ScannerCase::SetModelKey("RgbMELineOrder", Order::kLineOrder);
    VirtualScannerProcess::Options options;
    options.page = page_;
    options.hooks = {std::string("leading-row ") + Order::kLeading};
    ASSERT_TRUE(server_.Start(options));
    ASSERT_EQ(SH_ConnectScanner(kCommEpp, 1), 1) << SH_GetErrCode();
    ASSERT_EQ(SH_Calibrate(SH_GetCaps()->CalibExposure, 0, 0), 1) << SH_GetErrCode();
  }
  static void TearDownTestSuite() {
    server_.Stop();
    DeleteFileA(page_.c_str());
    saved_.reset();
  }

  static std::unique_ptr<ScannerCase::SavedIniFiles> saved_;
  static std::string page_;
  static VirtualScannerProcess server_;
};

template <typename Order>
std::unique_ptr<ScannerCase::SavedIniFiles> PageScans<Order>::saved_;
template <typename Order>
std::string PageScans<Order>::page_;
template <typename Order>
VirtualScannerProcess PageScans<Order>::server_;

using Orders = ::testing::Types<RedLeads, BlueLeads>;
TYPED_TEST_SUITE(PageScans, Orders);

TYPED_TEST(PageScans, ColourAt600DpiRawInBlocksAndCompressed) {
  const ScanParamBlock block = Window(kScanColour, 600, 0);
  const Scan whole = ScanWhole(block, 0, 1000);
  ASSERT_EQ(whole.header.biWidth, 384);
  ASSERT_EQ(whole.header.biHeight, 360);
  EXPECT_EQ(whole.header.biBitCount, 24);
  std::string first;
  EXPECT_EQ(UnexplainedColour(whole, kTolerance, first), 0) << first;

  // Blocks of 7 lines: every border falls inside the colour rows' distance.
  EXPECT_EQ(ScanWhole(block, 0, 7).bytes, whole.bytes);
  EXPECT_EQ(ScanWhole(block, 1, 50).bytes, whole.bytes) << "lossless";
  const Scan lossy = ScanWhole(block, 5, 50);
  EXPECT_EQ(UnexplainedColour(lossy, kLossyTolerance, first), 0) << first;
  EXPECT_NE(lossy.bytes, whole.bytes);
}

TYPED_TEST(PageScans, ColourAt300DpiScaledByTheScanner) {
  const ScanParamBlock block = Window(kScanColour, 300, 0);
  const Scan scan = ScanWhole(block, 0, 11);
  ASSERT_EQ(scan.header.biWidth, 192);
  ASSERT_EQ(scan.header.biHeight, 180);
  std::string first;
  EXPECT_EQ(UnexplainedColour(scan, kTolerance, first), 0) << first;
  EXPECT_EQ(ScanWhole(block, 1, 64).bytes, scan.bytes) << "lossless";
}

// A scan started again without an end gives the port back at once and reads
// the realignment's start-up afresh: its image is that of a fresh scan.
TYPED_TEST(PageScans, ScanStartedAgainWithoutAnEndStartsAfresh) {
  const ScanParamBlock block = Window(kScanColour, 600, 0);
  const Scan fresh = ScanWhole(block, 0, 1000);
  ScanParamBlock first = block;
  BmpInfoHeader header{};
  int32_t lineBytes = 0, bottomUp = 0;
  ASSERT_EQ(SH_ScanInit(&first, &header, &lineBytes, &bottomUp), 1);
  std::vector<uint8_t> buffer(size_t(lineBytes) * 10);
  ASSERT_EQ(SH_Scan(buffer.data(), 10), 10);
  ScanParamBlock again = block;
  ASSERT_EQ(SH_ScanInit(&again, &header, &lineBytes, &bottomUp), 1);
  EXPECT_EQ(VirtualScannerProcess::Control("state").rfind("ok holder 0 ", 0), 0u) << "the port is given back";
  EXPECT_EQ(ScanWhole(block, 0, 1000).bytes, fresh.bytes);
}

// Line-sequential colour: the preview resolution takes red, green and blue
// on successive lines.
TYPED_TEST(PageScans, PreviewColourLineSequential) {
  const ScanParamBlock block = Window(kScanColour, SH_GetCaps()->PreviewDPI[0], 0);
  const Scan scan = ScanWhole(block, 0, 5);
  ASSERT_GT(scan.header.biHeight, 0);
  EXPECT_EQ(scan.Dpi(scan.header.biXPelsPerMeter), 50);
  EXPECT_EQ(scan.Dpi(scan.header.biYPelsPerMeter), 100);
  std::string first;
  EXPECT_EQ(UnexplainedColour(scan, kTolerance, first), 0) << first;
}

TYPED_TEST(PageScans, GrayOfEveryChannel) {
  for (int dpi : {600, 300})
    for (int channel = 0; channel < 4; ++channel) {
      const ScanParamBlock block = Window(kScanGray, dpi, channel);
      const Scan scan = ScanWhole(block, 0, 33);
      ASSERT_EQ(scan.header.biBitCount, 8);
      ASSERT_EQ(scan.header.biWidth, dpi * 64 / 100);
      std::string first;
      EXPECT_EQ(UnexplainedGray(scan, ChannelOf(channel), kTolerance, first), 0)
          << dpi << " dpi, channel " << channel << ": " << first;
      EXPECT_EQ(ScanWhole(block, 1, 40).bytes, scan.bytes) << dpi << " dpi, channel " << channel << ", lossless";
    }
}

TYPED_TEST(PageScans, LineArtByThreshold) {
  for (int dpi : {600, 300}) {
    ScanParamBlock block = Window(kScanLineArt, dpi, kChannelLuminance);
    block.Threshold = 120;
    const Scan scan = ScanWhole(block, 5, 29);  // line art is never compressed
    ASSERT_EQ(scan.header.biBitCount, 1);
    ASSERT_EQ(scan.header.biWidth, dpi * 64 / 100);
    std::string first;
    const int bad = Unexplained(
        scan, 1, [](const uint8_t* line, int x, int) { return (line[x / 8] >> (7 - x % 8)) & 1; },
        [](const uint8_t* rgb, int, int got) {
          const int e = Expected(3, rgb);
          return std::abs(e - 120) <= kTolerance || (e >= 120) == (got == 1);
        },
        first);
    EXPECT_EQ(bad, 0) << dpi << " dpi: " << first;
  }
}

}  // namespace
