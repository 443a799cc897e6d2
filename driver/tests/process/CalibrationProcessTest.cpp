// Calibration through ZqDrv32.dll against the virtual scanner: the gains,
// black offsets and per-pixel correction bring the white strip to the model's
// targets and are kept in the model INI; a second connect with the lamp warm
// uses them instead of setting the chip up afresh; the home-position
// measurement on the edge of the white strip.
#include "ScannerCase.h"
#include "ScannerInterface.h"
#include "VirtualScannerProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSensorPixels = 5100;
constexpr int kWhiteLeft = 0, kWhiteRight = 5100;  // the model's CalibWhiteLeft and CalibWhiteRight
constexpr int kWhitePos = -160;                      // CalibWhitePos
constexpr int kHomeLine = -400;                      // MotorFrontHome

struct FrontEndState {
  int gain[3] = {-1, -1, -1};
  int offset[3] = {-1, -1, -1};
};

FrontEndState ScannerFrontEnd() {
  std::istringstream answer(VirtualScannerProcess::Control("front-end"));
  std::string word;
  FrontEndState fe;
  answer >> word >> word >> fe.gain[0] >> fe.gain[1] >> fe.gain[2] >> word >> fe.offset[0] >> fe.offset[1] >>
      fe.offset[2];
  return fe;
}

std::string Triple(const int* v) {
  return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
}

int CarriageLine() {
  std::istringstream answer(VirtualScannerProcess::Control("carriage"));
  std::string word;
  int line = 0;
  answer >> word >> word >> line;
  return line;
}

// One standing colour line of the whole sensor where the carriage stands:
// three planes red, green, blue. channelSwitch 0 reads the dark signal.
std::vector<uint8_t> StandingLine(int channelSwitch) {
  ScanParamBlock block{};
  int16_t unused = 0;
  SH_GetDefaultScanParam(&unused, &block);
  block.ChannelSwitch = channelSwitch;
  block.MotorSwitch = 0;
  block.ScanMode = kScanColour;
  block.Resolution = 600;
  std::vector<uint8_t> line(3 * kSensorPixels + 1, 0xEE);
  EXPECT_EQ(SH_WaveTest(line.data(), &block, 1), 3 * kSensorPixels);
  EXPECT_EQ(line.back(), 0xEE);
  line.pop_back();
  return line;
}

// Per plane: the smallest and largest sample and the mean over the white strip.
struct PlaneStats {
  int low = 255, high = 0;
  double mean = 0;
};
PlaneStats Stats(const std::vector<uint8_t>& line, int plane) {
  PlaneStats s;
  for (int x = kWhiteLeft; x < kWhiteRight; ++x) {
    const int v = line[size_t(plane) * kSensorPixels + size_t(x)];
    s.low = std::min(s.low, v);
    s.high = std::max(s.high, v);
    s.mean += v;
  }
  s.mean /= kWhiteRight - kWhiteLeft;
  return s;
}

// Width and height of a BMP file beside the INI file; 0, 0 when there is none.
std::pair<int, int> PictureSize(const char* name) {
  std::ifstream in(ScannerCase::DriverFolder() + name, std::ios::binary);
  uint8_t header[26] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
  auto at = [&](int i) { return int(header[i] | header[i + 1] << 8 | header[i + 2] << 16 | header[i + 3] << 24); };
  return {at(18), at(22)};
}

// One server for the suite: its first case finds the lamp cold.
class CalibrationOnScanner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    saved_ = std::make_unique<ScannerCase::SavedIniFiles>();
    ASSERT_TRUE(server_.Start());
  }
  static void TearDownTestSuite() {
    server_.Stop();
    saved_.reset();
  }
  void SetUp() override { ASSERT_EQ(SH_ConnectScanner(kCommEpp, 1), 1) << SH_GetErrCode(); }

  static std::unique_ptr<ScannerCase::SavedIniFiles> saved_;
  static VirtualScannerProcess server_;
};

std::unique_ptr<ScannerCase::SavedIniFiles> CalibrationOnScanner::saved_;
VirtualScannerProcess CalibrationOnScanner::server_;

TEST_F(CalibrationOnScanner, ReachesTheTargetsAndASecondConnectKeepsThem) {
  const ScannerCaps* caps = SH_GetCaps();
  ASSERT_EQ(SH_IsScannerHot(), 0) << "the server starts with the lamp cold";
  DeleteFileA((ScannerCase::DriverFolder() + "calib.bmp").c_str());
  ASSERT_EQ(SH_Calibrate(caps->CalibExposure, 0, 0), 1) << SH_GetErrCode();
  EXPECT_EQ(SH_IsScannerHot(), 1);
  EXPECT_NE(SH_MotorIsHome(10), 0) << "the carriage is back home";
  EXPECT_EQ(PictureSize("calib.bmp"), std::make_pair(kSensorPixels, 9 * 10 + 10));

  // The gains and black offsets are the front end's and the INI file's.
  const FrontEndState fe = ScannerFrontEnd();
  EXPECT_EQ(ScannerCase::ModelKey("VGA"), Triple(fe.gain));
  EXPECT_EQ(ScannerCase::ModelKey("BkOffset"), Triple(fe.offset));
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(fe.gain[k], 0) << k;
    EXPECT_LE(fe.gain[k], 31) << k;
    EXPECT_GE(fe.offset[k], 32) << k << ": the dark signal is taken away";
  }

  // White reads its reference across the strip; dark reads just above 0.
  ASSERT_EQ(SH_MotorMoveTo(kWhitePos, 1, 0, -1, 1), 1);
  const std::vector<uint8_t> white = StandingLine(1);
  const std::vector<uint8_t> dark = StandingLine(0);
  for (int k = 0; k < 3; ++k) {
    const PlaneStats w = Stats(white, k), d = Stats(dark, k);
    EXPECT_GE(w.low, caps->CalibRefWhite[k + 1] - 3) << k;
    EXPECT_LE(w.high, caps->CalibRefWhite[k + 1] + 2) << k;
    EXPECT_LE(d.mean, 1.5) << k;
    EXPECT_LE(d.high, 3) << k;
  }

  // A second connect with the lamp warm: no cold set-up (the correction
  // stays, BlackCalib and tmmax stay), the offsets come from the INI file.
  const std::string tmmax = ScannerCase::ModelKey("tmmax");
  ScannerCase::SetModelKey("BlackCalib", "3");
  const int moved[3] = {fe.offset[0] + 1, fe.offset[1] + 1, fe.offset[2] + 1};
  ScannerCase::SetModelKey("BkOffset", Triple(moved));
  ASSERT_EQ(SH_ConnectScanner(kCommEpp, 1), 1) << SH_GetErrCode();
  EXPECT_EQ(ScannerCase::ModelKey("BlackCalib"), "3");
  EXPECT_EQ(ScannerCase::ModelKey("tmmax"), tmmax);
  EXPECT_EQ(Triple(ScannerFrontEnd().offset), Triple(moved));
  ASSERT_EQ(SH_MotorMoveTo(kWhitePos, 1, 0, -1, 1), 1);
  const std::vector<uint8_t> again = StandingLine(1);
  for (int k = 0; k < 3; ++k) EXPECT_GE(Stats(again, k).low, caps->CalibRefWhite[k + 1] - 12) << k;
}

// The home-edge scan runs from home over the dark cover band onto the white
// strip; with LERpos 305 the edge found puts home 400 lines above the glass,
// where the model's MotorFrontHome has it.
TEST_F(CalibrationOnScanner, MotorAutoLERMeasuresHome) {
  ScannerCase::SetModelKey("LERnline", "85");
  ScannerCase::SetModelKey("LERpos", "305");
  ScannerCase::SetModelKey("LERmaxerr", "20");
  DeleteFileA((ScannerCase::DriverFolder() + "homepos.bmp").c_str());
  EXPECT_EQ(SH_MotorAutoLER(), 1);
  const std::string measured = ScannerCase::ModelKey("LERhomepos");
  ASSERT_NE(measured, "");
  EXPECT_NEAR(std::stoi(measured), -kHomeLine, 2);
  EXPECT_EQ(SH_GetCaps()->MotorFrontHome[1], -std::stoi(measured));
  EXPECT_EQ(SH_GetCaps()->MotorRearHome[1], kHomeLine) << "the configured home stays";
  EXPECT_EQ(PictureSize("homepos.bmp"), std::make_pair(kSensorPixels, 85 + 2));

  // Farther than LERmaxerr from the configured home: nothing changes.
  ScannerCase::SetModelKey("LERpos", "250");
  ScannerCase::SetModelKey("LERhomepos", "7");
  EXPECT_EQ(SH_MotorAutoLER(), 1);
  EXPECT_EQ(ScannerCase::ModelKey("LERhomepos"), "7");
  EXPECT_EQ(SH_GetCaps()->MotorFrontHome[1], -std::stoi(measured));

  // LERnline 0: nothing is scanned, the carriage stays.
  ScannerCase::SetModelKey("LERnline", "0");
  ASSERT_EQ(SH_MotorMoveTo(500, 1, 0, -1, 1), 1);
  const int line = CarriageLine();
  EXPECT_EQ(SH_MotorAutoLER(), 1);
  EXPECT_EQ(CarriageLine(), line);
}

// With the lamp warm and LERnline set, the connect takes the measured home.
TEST_F(CalibrationOnScanner, WarmConnectTakesTheMeasuredHome) {
  ASSERT_EQ(SH_Calibrate(SH_GetCaps()->CalibExposure, 0, 0), 1);  // the lamp counts as warm
  ScannerCase::SetModelKey("LERnline", "85");
  ScannerCase::SetModelKey("LERhomepos", "396");
  ASSERT_EQ(SH_ConnectScanner(kCommEpp, 1), 1) << SH_GetErrCode();
  EXPECT_EQ(SH_GetCaps()->MotorFrontHome[1], -396);
  EXPECT_EQ(SH_GetCaps()->MotorRearHome[1], kHomeLine);
}

}  // namespace
