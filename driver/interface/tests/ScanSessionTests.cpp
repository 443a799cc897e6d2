// The session paths that need no scanner: requests, tone tables, histogram
// channels, halftone of a block, scan to an uncreatable file and preview
// effects over a stored preview.
#include "ScanSession.h"
#include "ScanSessionState.h"
#include "ScannerInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

ScanRequest DefaultRequest() {
  ScanRequest request{};
  int16_t out = 0;
  EXPECT_EQ(SS_GetDefaultScanStruct(&out, &request), 1);
  return request;
}

BmpInfoHeader Header(int bits, int width, int height, int dpi) {
  BmpInfoHeader header{};
  header.biSize = 40;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = uint16_t(bits);
  header.biXPelsPerMeter = header.biYPelsPerMeter = int32_t(dpi * 39.370078740157474 + 0.5);
  return header;
}

TEST(ScanSession, DefaultRequestHasThePostProcessingDefaults) {
  ScanRequest request = DefaultRequest();
  EXPECT_EQ(request.Param.Resolution, 300);
  EXPECT_EQ(request.Shading, 1);
  EXPECT_EQ(request.NoColorTable, 1);
  EXPECT_EQ(request.DibOrder, 0);
  EXPECT_EQ(request.Invert, 0);
  request.HistoEqualize = 1;
  EXPECT_EQ(SS_GetSafeScanStruct(&request), 1);
  EXPECT_EQ(request.HistoEqualize, 0);
}

TEST(ScanSession, ScanStartWithoutScannerFailsWithDeviceError) {
  ScanRequest request = DefaultRequest();
  BmpInfoHeader header = Header(24, 10, 10, 300);
  int32_t lineBytes = 5, bottomUp = 0;
  EXPECT_EQ(SS_ScanInit(&request, &header, &lineBytes, &bottomUp), 0);
  EXPECT_EQ(SS_GetErrCode(), kSessionDeviceFailed);
  EXPECT_EQ(header.biWidth, 0);
  EXPECT_EQ(header.biHeight, 0);
  EXPECT_EQ(lineBytes, 0);
}

// A geometry query during a running scan is refused without touching the
// error word, which nothing clears; without a scanner it is a device failure.
TEST(ScanSession, GeometryQueryDuringAScanIsRefusedWithoutAnError) {
  const ScanRequest request = DefaultRequest();
  BmpInfoHeader header = Header(24, 10, 10, 300);
  int32_t lineBytes = 5;
  const int16_t kept = g_session.error;
  g_session.error = kSessionOk;
  g_session.scanning = true;
  EXPECT_EQ(SS_CalcScanInfo(&request, &header, &lineBytes), 0);
  EXPECT_EQ(SS_GetErrCode(), kSessionOk);
  EXPECT_EQ(header.biWidth, 10);
  EXPECT_EQ(lineBytes, 5);
  g_session.scanning = false;
  EXPECT_EQ(SS_CalcScanInfo(&request, &header, &lineBytes), 0);
  EXPECT_EQ(SS_GetErrCode(), kSessionDeviceFailed);
  g_session.error = kept;
}

TEST(ScanSession, ToneTableOfIdentityParameters) {
  uint8_t table[256];
  ASSERT_EQ(SS_GetToneTable(table, 0, 0, 0, 0, 0), 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(table[i], i);
}

TEST(ScanSession, HistogramChannelIsChecked) {
  std::vector<double> counts(257, -1.0);
  EXPECT_EQ(SS_GetHistoCount(counts.data(), 0), 1);
  EXPECT_EQ(SS_GetHistoCount(counts.data(), 3), 1);
  counts.assign(257, -1.0);
  for (int16_t channel : {-1, 4, 100}) {
    EXPECT_EQ(SS_GetHistoCount(counts.data(), channel), 0) << channel;
    EXPECT_EQ(SS_GetHistoAutoThreshold(channel), 0) << channel;
  }
  EXPECT_EQ(counts[0], -1.0);
}

TEST(ScanSession, HalftoneConvertsABlockInPlace) {
  const int width = 16, height = 4;
  std::vector<uint8_t> lines(width * height, 0);  // black: every bit 0
  std::memset(lines.data(), 255, width);           // first line white: every bit 1
  BmpInfoHeader header = Header(8, width, height, 300);
  ASSERT_EQ(SS_HTConvert(lines.data(), &header, 0), 1);
  EXPECT_EQ(header.biBitCount, 1);
  EXPECT_EQ(header.biWidth, width);
  EXPECT_EQ(lines[0], 0xFF);
  EXPECT_EQ(lines[1], 0xFF);
  EXPECT_EQ(lines[4], 0x00);  // second 1-bit line, 4 bytes per line
  BmpInfoHeader bad = Header(7, width, height, 300);
  EXPECT_EQ(SS_HTConvert(lines.data(), &bad, 0), 0);
}

TEST(ScanSession, ScanToAnUncreatableFileIsErrorTwo) {
  ScanRequest request = DefaultRequest();
  EXPECT_EQ(SS_Scan2File("Z:\\no\\such\\folder\\scan.bmp", &request, 0), 0);
  EXPECT_EQ(SS_GetErrCode(), kSessionFileFailed);
  EXPECT_EQ(request.DibOrder, 1);
}

// A stored colour preview rendered for a gray request comes back as 24-bit
// lines whose three bytes are equal.
TEST(ScanSession, PreviewEffectOfGrayRequestGivesEqualColourBytes) {
  const int width = 8, height = 3;
  BmpInfoHeader header = Header(24, width, height, 50);
  std::vector<uint8_t> lines(size_t(height) * width * 3);
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = uint8_t(i * 7);
  ScanRequest request = DefaultRequest();
  request.Param.ScanMode = kScanGray;
  request.Param.ImgChannel = kChannelGreen;
  request.Param.AreaSeq = 0;
  ASSERT_EQ(SS_PreviewEffectInit(&request, &header), 1);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biWidth, width);
  EXPECT_EQ(header.biHeight, height);
  std::vector<uint8_t> original = lines;
  ASSERT_EQ(SS_PreviewEffect(lines.data(), height), 1);
  for (int line = 0; line < height; ++line) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* pixel = &lines[(line * width + x) * 3];
      EXPECT_EQ(pixel[0], pixel[1]);
      EXPECT_EQ(pixel[1], pixel[2]);
      // green of the stored pixel, lines in the bottom-up order of the request
      const uint8_t* source = &original[((height - 1 - line) * width + x) * 3];
      EXPECT_EQ(pixel[0], source[1]) << line << "," << x;
    }
  }
  std::vector<double> counts(256);
  ASSERT_EQ(SS_GetHistoCount(counts.data(), kChannelGreen), 1);
  double total = 0;
  for (double count : counts) total += count;
  EXPECT_EQ(total, width * height);
}

}  // namespace

namespace {

TEST(ScanSession, FileBlocksHoldWhatTheBufferHoldsUpTo30000Lines) {
  const struct {
    uint32_t bufferBytes;
    int32_t lineBytes;
    int16_t lines;
  } cases[] = {{0, 40, 26214}, {0, 20, 30000}, {0, 4, 30000}, {1000, 40, 25},
               {10, 40, 1} /* one line even when the buffer is smaller */, {0, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScanFileBlockLines(c.bufferBytes, c.lineBytes), c.lines) << c.bufferBytes << " " << c.lineBytes;
  }
}

}  // namespace
