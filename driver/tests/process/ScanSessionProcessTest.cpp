// The scan session against the virtual scanner server: line order and
// colour swap, halftone block sizes, the calibration that falls due, the
// shading calibration and its file, scanning into a file in blocks.
#include "CHalftone.h"
#include "ScanSession.h"
#include "ScannerInterface.h"
#include "UserPatternField.h"
#include "VirtualScannerProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 600, kPageHeight = 450, kPageDpi = 300;  // 2 x 1.5 inches

// Red falls from top to bottom, blue from left to right, green is flat: line
// order and channel order both show.
uint8_t PageRed(int y) { return uint8_t(40 + y * 170 / kPageHeight); }
uint8_t PageBlue(int x) { return uint8_t(220 - x * 170 / kPageWidth); }

// What the calibrated scanner reads from a page level: its calibration puts
// white at the model's white target of the colour (CalibRefWhite 1 red, 3
// blue), within a few levels of sensor scatter and rounding. Only columns on
// the calibration strip are corrected, so checks look at the page's middle.
constexpr int kMiddle = kPageWidth / 2, kScanTolerance = 5;
int Scanned(uint8_t level, int colour) { return level * SH_GetCaps()->CalibRefWhite[colour] / 255; }

void Put16(std::vector<uint8_t>& out, uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::string WritePage() {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + "zq-session-page.bmp";
  const uint32_t stride = (kPageWidth * 3 + 3) & ~3u;
  std::vector<uint8_t> bmp;
  bmp.insert(bmp.end(), {'B', 'M'});
  Put32(bmp, 54 + stride * kPageHeight);
  Put32(bmp, 0);
  Put32(bmp, 54);
  Put32(bmp, 40);
  Put32(bmp, kPageWidth);
  Put32(bmp, kPageHeight);
  Put16(bmp, 1);
  Put16(bmp, 24);
  Put32(bmp, 0);
  Put32(bmp, stride * kPageHeight);
  Put32(bmp, uint32_t(kPageDpi * 39.370078740157474 + 0.5));
  Put32(bmp, uint32_t(kPageDpi * 39.370078740157474 + 0.5));
  Put32(bmp, 0);
  Put32(bmp, 0);
  for (int row = kPageHeight - 1; row >= 0; --row) {
    for (int x = 0; x < kPageWidth; ++x) bmp.insert(bmp.end(), {PageBlue(x), uint8_t(120), PageRed(row)});
    bmp.resize(bmp.size() + stride - kPageWidth * 3, 0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  return path;
}

ScanRequest PageRequest(int mode, int dpi) {
  ScanRequest request{};
  int16_t unused = 0;
  SS_GetDefaultScanStruct(&unused, &request);
  request.Param.ScanMode = int16_t(mode);
  request.Param.Resolution = int16_t(dpi);
  request.Param.Left = 0;
  request.Param.Top = 0;
  request.Param.Right = 2.0f;
  request.Param.Bottom = 1.5f;
  return request;
}

struct Image {
  BmpInfoHeader header{};
  int32_t lineBytes = 0;
  std::vector<uint8_t> bytes;
  std::vector<int> blocks;  // lines of each SS_Scan result, in order
};

// The whole image in calls of linesPerCall lines; the server's hook, when
// given, runs after the scan start, before the first block.
Image ScanWhole(ScanRequest request, int16_t linesPerCall, const std::string& hook = "") {
  Image image;
  int32_t bottomUp = 0;
  EXPECT_EQ(SS_ScanInit(&request, &image.header, &image.lineBytes, &bottomUp), 1);
  if (!hook.empty()) {
    EXPECT_EQ(VirtualScannerProcess::Control(hook), "ok") << hook;
  }
  std::vector<uint8_t> buffer(size_t(linesPerCall) * image.lineBytes * 8 + (1 << 16));
  int lines = 0;
  for (int16_t n; lines < image.header.biHeight && (n = SS_Scan(buffer.data(), linesPerCall)) > 0; lines += n) {
    image.bytes.insert(image.bytes.end(), buffer.begin(), buffer.begin() + size_t(n) * image.lineBytes);
    image.blocks.push_back(n);
  }
  EXPECT_EQ(SS_ScanEnd(), 1);
  EXPECT_EQ(lines, image.header.biHeight);
  return image;
}

// Model keys of the INI file in use, restored at the end of a test.
class ModelKeyScope {
 public:
  ~ModelKeyScope() {
    for (const auto& [key, value] : saved_) {
      WritePrivateProfileStringA(SH_GetInitKey(), key.c_str(), value.empty() ? nullptr : value.c_str(),
                                 SH_GetInitFname());
    }
  }
  void Set(const char* key, int value) {
    if (!saved_.count(key)) {
      char old[64] = {};
      GetPrivateProfileStringA(SH_GetInitKey(), key, "", old, sizeof old, SH_GetInitFname());
      saved_[key] = old;
    }
    WritePrivateProfileStringA(SH_GetInitKey(), key, std::to_string(value).c_str(), SH_GetInitFname());
  }
  static int Get(const char* key) { return int(GetPrivateProfileIntA(SH_GetInitKey(), key, 0, SH_GetInitFname())); }

 private:
  std::map<std::string, std::string> saved_;
};

class ScanSessionWithScanner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VirtualScannerProcess::Options options;
    options.page = WritePage();
    ASSERT_TRUE(scanner_.Start(options));
    ASSERT_EQ(SS_ConnectScannerAuto(), 1) << SH_GetErrCode();
    token_ = SH_GetScanPort(15000);
    ASSERT_NE(token_, nullptr);
  }
  static void TearDownTestSuite() {
    if (token_) SH_ReleaseScanPort(token_);
    scanner_.Stop();
  }
  static VirtualScannerProcess scanner_;
  static HMODULE token_;
};

VirtualScannerProcess ScanSessionWithScanner::scanner_;
HMODULE ScanSessionWithScanner::token_ = nullptr;

// DibOrder 0: lines as delivered (top first), red first. DibOrder 1: the
// lines of every block reversed, blue first.
TEST_F(ScanSessionWithScanner, ColourLineOrderAndSwap) {
  ScanRequest request = PageRequest(kScanColour, 150);
  request.DibOrder = 0;
  const Image plain = ScanWhole(request, 50);
  request.DibOrder = 1;
  const Image flipped = ScanWhole(request, 50);
  ASSERT_EQ(plain.bytes.size(), flipped.bytes.size());
  ASSERT_EQ(plain.blocks, flipped.blocks);
  const int width = plain.header.biWidth;
  const size_t middle = 3 * size_t(kMiddle * width / kPageWidth);
  EXPECT_NEAR(plain.bytes[middle], Scanned(PageRed(0), 1), kScanTolerance);  // red of the top line first
  EXPECT_NEAR(plain.bytes[middle + 2], Scanned(PageBlue(kMiddle), 3), kScanTolerance);
  int first = 0;
  for (int block : plain.blocks) {
    for (int i = 0; i < block; ++i) {
      const uint8_t* a = &plain.bytes[size_t(first + i) * plain.lineBytes];
      const uint8_t* b = &flipped.bytes[size_t(first + block - 1 - i) * plain.lineBytes];
      for (int x = 0; x < width; x += 37) {
        ASSERT_NEAR(a[3 * x], b[3 * x + 2], 2) << first + i << "," << x;
        ASSERT_NEAR(a[3 * x + 2], b[3 * x], 2) << first + i << "," << x;
      }
    }
    first += block;
  }
  const uint8_t* bottom = &plain.bytes[size_t(plain.header.biHeight - 1) * plain.lineBytes];
  EXPECT_NEAR(bottom[middle], Scanned(PageRed(kPageHeight - 1), 1), kScanTolerance);
}

// What the scanner's short-read hook has still to do: "cuts C pause P".
std::string PendingCuts() {
  const std::string state = VirtualScannerProcess::Control("state");
  return state.substr(std::min(state.find("cuts "), state.size()));
}

// The port library on the parallel port for the rest of a scope; the suite's
// own connection (and raw lines) come back at its end.
class ParallelPortScope {
 public:
  ParallelPortScope() : connected_(SH_ConnectScanner(kCommEpp, 1) == 1) {}
  ~ParallelPortScope() {
    SH_SetScanQuality(kQualityNone);
    SS_ConnectScannerAuto();
  }
  bool Connected() const { return connected_; }

 private:
  bool connected_;
};

// Image reads cut short lose no byte taken from the scanner: the image is the
// same as without the cut, not filled from later lines, shifted and short.
// The port library asks again after a cut reply, so a raw cut reaches the
// driver only when the scanner pauses after it (the next read brings
// nothing). The first image read of a colour scan is the realignment's
// start-up (four plane lines here); a gray scan reads its block at once. A
// compressed stream is cut and paused in the port library's refills.
TEST_F(ScanSessionWithScanner, ShortReadsLoseNoByte) {
  ParallelPortScope parallel;
  ASSERT_TRUE(parallel.Connected()) << SH_GetErrCode();
  const struct {
    int mode, quality;
    int cuts, lines, extra;  // so many reads cut to so many scanner lines and bytes more
    const char* pause;
    const char* what;
  } cases[] = {
      {kScanColour, kQualityNone, 1, 1, 0, "", "start-up cut after one line, asked again"},
      {kScanColour, kQualityNone, 1, 1, 0, " pause", "start-up cut after one line"},
      {kScanColour, kQualityNone, 1, 1, 100, " pause", "start-up cut inside its second line"},
      {kScanGray, kQualityNone, 1, 10, 100, " pause", "block cut inside a line"},
      {kScanColour, kQualityLossless, 3, 0, 1000, " pause", "compressed colour cut three times"},
      {kScanGray, kQualityLossless, 3, 0, 1000, " pause", "compressed gray cut three times"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SH_SetScanQuality(c.quality), 1);
    const ScanRequest request = PageRequest(c.mode, 150);
    const Image whole = ScanWhole(request, 50);
    const int lineBytes = c.mode == kScanColour ? 3 * whole.header.biWidth : whole.header.biWidth;
    const std::string hook = "short-reads " + std::to_string(c.cuts) + " " +
                             std::to_string(c.lines * lineBytes + c.extra) + c.pause;
    const Image cut = ScanWhole(request, 50, hook);
    EXPECT_EQ(PendingCuts(), "cuts 0 pause 0") << c.what << ": the cuts and their pauses took place";
    EXPECT_EQ(cut.header.biHeight, whole.header.biHeight) << c.what;
    EXPECT_TRUE(cut.bytes == whole.bytes) << c.what;
  }
}

// The scanner delivers 8-bit gray for a 1-bit output: a halftone call asks
// for an eighth of the lines; a call for fewer than 8 lines still gets lines.
TEST_F(ScanSessionWithScanner, HalftoneAsksForAnEighthOfTheLines) {
  ScanRequest request = PageRequest(kScanHalftone, 600);  // no scaling between scanner and output
  BmpInfoHeader header{};
  int32_t lineBytes = 0, bottomUp = 0;
  ASSERT_EQ(SS_ScanInit(&request, &header, &lineBytes, &bottomUp), 1);
  EXPECT_EQ(header.biBitCount, 1);
  std::vector<uint8_t> buffer(size_t(lineBytes) * 64);
  EXPECT_EQ(SS_Scan(buffer.data(), 64), 8);
  const int16_t few = SS_Scan(buffer.data(), 4);
  EXPECT_GE(few, 1);
  EXPECT_LE(few, 4);
  EXPECT_EQ(SS_ScanEnd(), 1);
}

// The caller's own pattern reaches the driver through the request's 32-bit
// field however high its address: a copy of the built-in pattern, placed at
// the top of the address space, gives the built-in pattern's bytes.
TEST_F(ScanSessionWithScanner, UserPatternGivesTheBytesOfTheSamePattern) {
  ScanRequest request = PageRequest(kScanHalftone, 150);
  const Image builtIn = ScanWhole(request, 16);

  auto* pattern = static_cast<uint8_t*>(
      VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE));
  ASSERT_NE(pattern, nullptr);
  if (sizeof pattern > 4) {
    ASSERT_GT(reinterpret_cast<uintptr_t>(pattern), uintptr_t{0xFFFFFFFF});
  }
  int16_t size = 0;
  ASSERT_TRUE(CHalftone::LoadPattern(request.HTPattern, pattern, size));
  request.HTPattern = CHalftone::GetUserdefID();
  request.UserPatternSize = size;
  request.UserPattern = UserPatternField::Of(pattern);
  const Image own = ScanWhole(request, 16);
  VirtualFree(pattern, 0, MEM_RELEASE);

  ASSERT_FALSE(builtIn.bytes.empty());
  EXPECT_TRUE(own.bytes == builtIn.bytes);
}

TEST_F(ScanSessionWithScanner, CalibNimboTruthTable) {
  ModelKeyScope keys;
  const ScannerCaps* caps = SH_GetCaps();
  ASSERT_EQ(SS_Calibrate2(0, 0), 1);  // the last calibration's exposure is CalibExposure
  int16_t other[4];
  std::memcpy(other, caps->CalibExposure, sizeof other);
  other[2] = int16_t(other[2] + 1);
  const struct {
    int key;
    bool sameExposure;
    int expected;
  } rows[] = {{0, true, 0}, {3, true, 0}, {-1, true, 1}, {-1, false, 0}, {-7, true, 1}};
  for (const auto& row : rows) {
    keys.Set("CalibNimbo", row.key);
    EXPECT_EQ(SH_CalibNimbo(row.sameExposure ? caps->CalibExposure : other, 0), row.expected)
        << row.key << " " << row.sameExposure;
  }
}

// Which scan starts calibrate with shading (the shading calibration raises
// BlackCalib) on a model with software black calibration.
TEST_F(ScanSessionWithScanner, CalibrationDueTruthTable) {
  ModelKeyScope keys;
  keys.Set("CanSwCalibBlack", 1);
  const struct {
    int everyScan, areaSeq, maximum, done, nimbo;
    bool shading;
  } rows[] = {
      {0, 0, 5, 0, 0, false},   // the model does not calibrate per scan
      {1, 0, 5, 0, 0, true},    // a single area
      {1, 1, 5, 0, 0, true},    // the first of several areas
      {1, 2, 5, 0, 0, false},   // a later area with the lamp warm
      {1, -1, 5, 0, 0, false},  // the last area
      {1, 0, 2, 2, 0, false},   // BkCalibMax reached: scanner calibration only
      {1, 0, 0, 0, 0, false},   // no shading calibrations wanted
      {1, 0, 5, 0, -1, false},  // the last calibration's exposure is reused
  };
  ASSERT_EQ(SH_IsScannerHot(), 1);
  for (const auto& row : rows) {
    keys.Set("CanCalibEveryScan", row.everyScan);
    keys.Set("BkCalibMax", row.maximum);
    keys.Set("BlackCalib", row.done);
    keys.Set("CalibNimbo", row.nimbo);
    ScanRequest request = PageRequest(kScanGray, 75);
    request.Param.AreaSeq = int16_t(row.areaSeq);
    BmpInfoHeader header{};
    int32_t lineBytes = 0, bottomUp = 0;
    EXPECT_EQ(SS_ScanInit(&request, &header, &lineBytes, &bottomUp), 1);
    EXPECT_EQ(SS_ScanEnd(), 1);
    EXPECT_EQ(ModelKeyScope::Get("BlackCalib"), row.done + (row.shading ? 1 : 0))
        << row.everyScan << " " << row.areaSeq << " " << row.maximum << " " << row.done << " " << row.nimbo;
  }
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

TEST_F(ScanSessionWithScanner, ShadingCalibrationWritesBlackAndWhiteLines) {
  ModelKeyScope keys;
  keys.Set("CanSwCalibBlack", 1);
  keys.Set("BlackCalib", 4);
  char driver[MAX_PATH];
  GetModuleFileNameA(GetModuleHandleA("ZqDrv32.dll"), driver, MAX_PATH);
  std::string path(driver);
  path = path.substr(0, path.rfind('\\') + 1) + SH_GetInitKey() + "Bw.bmp";
  DeleteFileA(path.c_str());

  ASSERT_EQ(SS_Calibrate(0), 1) << SS_GetErrCode();
  EXPECT_EQ(ModelKeyScope::Get("BlackCalib"), 5);
  const std::vector<uint8_t> bmp = ReadFile(path);
  ASSERT_GT(bmp.size(), 54u);
  const int32_t width = Read32(bmp, 18), height = Read32(bmp, 22);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(bmp[28], 24);
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  ASSERT_GE(bmp.size(), 54 + 2 * stride);
  // The black reference is stored first, the white one second.
  const uint8_t* black = &bmp[Read32(bmp, 10)];
  const uint8_t* white = black + stride;
  for (int32_t i = 0; i < width * 3; ++i) {
    ASSERT_LE(black[i], 99) << i;
    ASSERT_EQ(white[i], 255) << i;
  }
}

// Three blocks into the file; its top line is the page's top.
TEST_F(ScanSessionWithScanner, ScanToFileInThreeBlocks) {
  ScanRequest request = PageRequest(kScanColour, 150);
  BmpInfoHeader header{};
  int32_t lineBytes = 0;
  ASSERT_EQ(SS_CalcScanInfo(&request, &header, &lineBytes), 1);
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + "zq-three-blocks.bmp";
  const uint32_t bufferBytes = uint32_t(lineBytes) * uint32_t((header.biHeight + 2) / 3);
  ASSERT_EQ(SS_Scan2File(path.c_str(), &request, bufferBytes), 1) << SS_GetErrCode();
  EXPECT_EQ(request.DibOrder, 1);
  const std::vector<uint8_t> bmp = ReadFile(path);
  ASSERT_GE(bmp.size(), size_t(54 + lineBytes * header.biHeight));
  EXPECT_EQ(Read32(bmp, 18), header.biWidth);
  EXPECT_EQ(Read32(bmp, 22), header.biHeight);
  const size_t middle = 3 * size_t(kMiddle * header.biWidth / kPageWidth);
  const uint8_t* top = &bmp[Read32(bmp, 10) + size_t(header.biHeight - 1) * lineBytes + middle];
  const uint8_t* bottom = &bmp[Read32(bmp, 10) + middle];
  EXPECT_NEAR(top[2], Scanned(PageRed(0), 1), kScanTolerance);  // blue-green-red pixels
  EXPECT_NEAR(bottom[2], Scanned(PageRed(kPageHeight - 1), 1), kScanTolerance);
  EXPECT_NEAR(top[0], Scanned(PageBlue(kMiddle), 3), kScanTolerance);
  DeleteFileA(path.c_str());
}

// A scanner unplugged in the middle of the image or before the first block
// fails the block that follows (the port it leaves reads white without a
// failure) with the error of a lost scanner, and the read loop ends at once:
// the scanner is asked once more, and its log holds one block more.
TEST_F(ScanSessionWithScanner, ScanEndsAtOnceWhenTheScannerFails) {
  const std::string ini = SH_GetInitFname();
  const std::string log = ini.substr(0, ini.rfind('.')) + ".log";
  char logging[8] = {};
  GetPrivateProfileStringA("Control", "CanLogFile", "", logging, sizeof logging, ini.c_str());
  WritePrivateProfileStringA("Control", "CanLogFile", "1", ini.c_str());

  for (const int blocksBefore : {2, 0}) {
    SCOPED_TRACE("blocks before the unplug: " + std::to_string(blocksBefore));
    std::ofstream(log, std::ios::binary | std::ios::trunc).close();
    ScanRequest request = PageRequest(kScanGray, 75);
    BmpInfoHeader header{};
    int32_t lineBytes = 0, bottomUp = 0;
    ASSERT_EQ(SS_ScanInit(&request, &header, &lineBytes, &bottomUp), 1);
    ASSERT_GT(header.biHeight, 10 * (blocksBefore + 1));
    std::vector<uint8_t> buffer(size_t(lineBytes) * 10);
    for (int block = 0; block < blocksBefore; ++block) ASSERT_EQ(SS_Scan(buffer.data(), 10), 10);
    ASSERT_EQ(VirtualScannerProcess::Control("unplug"), "ok");
    EXPECT_EQ(SS_Scan(buffer.data(), 10), 0);
    EXPECT_EQ(SS_GetErrCode(), kSessionDeviceFailed);
    EXPECT_EQ(SH_GetErrCode(), kErrNoScanner);
    ASSERT_EQ(VirtualScannerProcess::Control("plug"), "ok");
    EXPECT_EQ(SS_ScanEnd(), 1);

    const std::vector<uint8_t> text = ReadFile(log);
    const std::string record = "ScanImgBlock()::start";
    int blocks = 0;
    for (auto at = text.begin(); (at = std::search(at, text.end(), record.begin(), record.end())) != text.end(); ++at)
      ++blocks;
    EXPECT_EQ(blocks, blocksBefore + 1);
  }
  WritePrivateProfileStringA("Control", "CanLogFile", *logging ? logging : nullptr, ini.c_str());
  DeleteFileA(log.c_str());
}

}  // namespace
