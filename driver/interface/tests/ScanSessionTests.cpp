// The session paths that need no scanner: requests, tone tables, histogram
// channels, halftone of a block, scan to an uncreatable file and preview
// effects over a stored preview; the session's connect against a bridge
// whose busy lock is set.
#include "BridgeTransport.h"
#include "CPortProto.h"
#include "DeviceContract.h"
#include "FakeBridgeDevice.h"
#include "FakePortLibrary.h"
#include "PortCommands.h"
#include "ScanSession.h"
#include "ScanSessionState.h"
#include "ScannerInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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

// A scanner that missed a wake-up (away, or busy with a printer on the
// bridge) locks the bridge's opens for a while. A connect through the
// session, which a program makes when its user asks for the scanner, probes
// at once and finds a scanner plugged back meanwhile; the scanner
// interface's own connect, which the key poller repeats, keeps the lock.
// The fake scanner's chip is no model of zqdrv.ini, so no connect succeeds.
TEST(ScanSession, SessionConnectProbesTheBridgeThroughItsBusyLock) {
  FakePortLibrary::Install();
  FakeBridgeDevice device;
  BridgeDeviceIo* const saved = TheBridge().DeviceIo();
  TheBridge().SetDeviceIo(&device);
  const struct {
    const char* name;
    std::function<int()> connect;
    bool probes;
  } cases[] = {
      {"SS_ConnectScannerAuto", [] { return SS_ConnectScannerAuto(); }, true},
      {"SS_ConnectScanner2", [] { return SS_ConnectScanner2(kCommUsb, 0x378, 1); }, true},
      {"SH_ConnectScannerAuto", [] { return SH_ConnectScannerAuto(); }, false},
  };
  for (const auto& c : cases) {
    SC_SetMode(kPortModeUsbBridge);
    SC_SetBase(CPortProto::kUsbBase);
    SC_SetSwitchCode(DeviceContract::kSelectSeq9820);
    ThePortProto().ReleaseBridge();
    ThePortProto().EndBusyLock();
    device.scanner = FakeBridgeDevice::Scanner::kSilent;
    ASSERT_EQ(SC_Open(), 0) << c.name;
    device.scanner = FakeBridgeDevice::Scanner::kNormal;
    device.wakeUps = 0;
    EXPECT_EQ(SC_Open(), 0) << c.name << ": the lock holds";
    EXPECT_EQ(device.wakeUps, 0) << c.name;
    EXPECT_EQ(c.connect(), 0) << c.name;
    EXPECT_EQ(device.wakeUps > 0, c.probes) << c.name;
    SH_GetErrCode();
  }
  ThePortProto().ReleaseBridge();
  ThePortProto().EndBusyLock();
  SC_SetMode(2);
  TheBridge().SetDeviceIo(saved);
  FakePortLibrary::Uninstall();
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
