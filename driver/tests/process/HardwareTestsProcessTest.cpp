// The scanner object's hardware tests through ZqDrv32.dll against the
// virtual scanner: the transfer test's counting pattern, the line buffer's
// loop-back and the optical keys' wave test.
#include "ScannerCase.h"
#include "ScannerInterface.h"
#include "VirtualScannerProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Reads the whole file as bytes. A missing file gives an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Little-endian 32-bit read. The top byte is widened to uint32_t before the shift by 24, so a high
// bit never shifts into the sign of an int.
int32_t At32(const std::vector<uint8_t>& b, size_t i) {
  return int32_t(b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24);
}

class HardwareTestsOnScanner : public ::testing::Test {
 protected:
  // One server and one connect serve every test in the suite. The saved INI files are created
  // before the server starts and dropped after it stops.
  static void SetUpTestSuite() {
    saved_ = std::make_unique<ScannerCase::SavedIniFiles>();
    ASSERT_TRUE(server_.Start());
    ASSERT_EQ(SH_ConnectScanner(kCommEpp, 1), 1) << SH_GetErrCode();
  }
  static void TearDownTestSuite() {
    server_.Stop();
    saved_.reset();
  }

  static std::unique_ptr<ScannerCase::SavedIniFiles> saved_;
  static VirtualScannerProcess server_;
};

std::unique_ptr<ScannerCase::SavedIniFiles> HardwareTestsOnScanner::saved_;
VirtualScannerProcess HardwareTestsOnScanner::server_;

// Width 300: every run of the pattern reads 0 ... 255, 0 ... 43; the debug
// picture shows the three runs of each line.
TEST_F(HardwareTestsOnScanner, TransferTestCountsAndACorruptedByteFails) {
  const int16_t* exposure = SH_GetCaps()->CalibExposure;
  const std::string picture = ScannerCase::DriverFolder() + "xfer.bmp";
  DeleteFileA(picture.c_str());
  ASSERT_EQ(SH_XFerTest(4, 300, 1, exposure, 0), 1);
  const std::vector<uint8_t> bmp = ReadFile(picture);
  ASSERT_GT(bmp.size(), 54u);
  // BMP header fields: width 900 (three runs of 300), height 4, and 8 bits per pixel at offset 28.
  // Offset 10 holds the start of the pixel data.
  ASSERT_EQ(At32(bmp, 18), 900);
  ASSERT_EQ(At32(bmp, 22), 4);
  ASSERT_EQ(bmp[28], 8);
  ASSERT_GE(bmp.size(), size_t(At32(bmp, 10)) + 4 * 900);
  // 900 is a multiple of 4, so BMP rows carry no padding and row * 900 + j indexes each pixel
  // directly. For example, j = 599 expects 299 % 256 = 43.
  for (int row = 0; row < 4; ++row)
    for (int j = 0; j < 900; ++j)
      ASSERT_EQ(bmp[size_t(At32(bmp, 10)) + size_t(row) * 900 + size_t(j)], j % 300 % 256) << row << "," << j;

  // The server corrupts byte 1000 of the pattern, so the comparison fails. The value -1 turns the
  // corruption off again.
  ASSERT_EQ(VirtualScannerProcess::Control("corrupt-byte 1000"), "ok");
  EXPECT_EQ(SH_XFerTest(4, 300, 1, exposure, 0), 0);
  ASSERT_EQ(VirtualScannerProcess::Control("corrupt-byte -1"), "ok");
  EXPECT_EQ(SH_XFerTest(4, 300, 1, exposure, 0), 1);
  EXPECT_EQ(SH_XFerTest(4, 300, 0, exposure, 0), 1) << "without the pattern nothing is compared";
}

TEST_F(HardwareTestsOnScanner, LoopBackOfTheLineBuffer) {
  EXPECT_EQ(SH_FIFOTest(1, 5000, 0), 1);
  EXPECT_EQ(SH_FIFOTest(1, 0, 0), 1) << "nothing to compare";
  EXPECT_EQ(SH_FIFOTest(13, 10, 0), 0) << "a plain register keeps only its last byte";
}

// The key poller's use: the key table once, the carriage at the keys, one
// standing green line of the six key fields, keyPixels samples each.
TEST_F(HardwareTestsOnScanner, KeyWaveTestReadsTheSixKeyFields) {
  constexpr int kKeyPixels = 40;
  ScanParamBlock block{};
  int16_t unused = 0;
  SH_GetDefaultScanParam(&unused, &block);
  block.MotorSwitch = 0;
  block.ChannelSwitch = 1;
  block.ScanMode = kScanGray;
  block.Resolution = 150;
  // 20 bytes beyond the six fields stay 0xEE so that an overrun would show.
  std::vector<uint8_t> line(6 * kKeyPixels + 20, 0xEE);
  // Before SH_PreWaveTest there is no key table, so the call answers 0.
  EXPECT_EQ(SH_KeyWaveTest(line.data(), &block, 1), 0) << "no key table yet";

  SH_PreWaveTest(kKeyPixels, &block);
  ASSERT_EQ(SH_MotorMoveVKHome(1, 1), 1);
  auto fieldMeans = [&] {
    std::fill(line.begin(), line.end(), 0xEE);
    EXPECT_EQ(SH_KeyWaveTest(line.data(), &block, 1), 6 * kKeyPixels);
    EXPECT_EQ(line[6 * kKeyPixels], 0xEE) << "nothing beyond the six fields";
    std::vector<int> means;
    for (int k = 0; k < 6; ++k)
      means.push_back(std::accumulate(line.begin() + k * kKeyPixels, line.begin() + (k + 1) * kKeyPixels, 0) /
                      kKeyPixels);
    return means;
  };
  const std::vector<int> free = fieldMeans();
  for (int k = 0; k < 6; ++k) {
    EXPECT_GT(free[size_t(k)], 120) << k;
    // Free fields are bright and lie within 20 of field 0.
    EXPECT_LT(std::abs(free[size_t(k)] - free[0]), 20) << k;
  }
  ASSERT_EQ(VirtualScannerProcess::Control("press-key 2"), "ok");
  const std::vector<int> pressed = fieldMeans();
  ASSERT_EQ(VirtualScannerProcess::Control("release-key 2"), "ok");
  for (int k = 0; k < 6; ++k) {
    if (k == 2) {
      // Only the pressed field drops, below two thirds of its free mean. The others stay within 3.
      EXPECT_LT(pressed[size_t(k)], free[size_t(k)] * 2 / 3);
    } else {
      EXPECT_NEAR(pressed[size_t(k)], free[size_t(k)], 3) << k;
    }
  }

  SH_EndWaveTest();
  EXPECT_EQ(SH_KeyWaveTest(line.data(), &block, 1), 0) << "the key table is gone";
  // 6 * 851 = 5106 samples, too many for the sensor line, so no key table is made.
  SH_PreWaveTest(851, &block);  // six fields of 851 samples: more than the sensor line
  EXPECT_EQ(SH_KeyWaveTest(line.data(), &block, 1), 0) << "no key table for fields beyond the sensor";
}

}  // namespace
