// The scan start of the model: what the controller's registers, tables and
// front end hold reaches the scan engine, and the line buffer loops back.
#include "DeviceContract.h"
#include "Motor.h"
#include "ScannerModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reg = DeviceContract::reg;

namespace {

constexpr int kWidth = 40, kLines = 6;

void FrontEndWrite(RegisterFile& regs, int index, uint8_t value) {
  regs.Address(0);
  regs.Write(0, uint8_t(index));
  regs.Write(0, value);
}

// Writes a set-up through the registers as the driver does and starts the
// scan with the start command's mode and option bits.
void StartThroughRegisters(ScannerModel& model, const ScanEngine::Setup& s) {
  RegisterFile& regs = model.Registers();
  regs.Write(reg::kFillLow, s.channels);
  regs.Write(reg::kFillHigh, s.motor);
  regs.Write(reg::kThreshold, s.threshold);
  regs.Write(reg::kQuality, s.quality);
  regs.WriteBlock(reg::kPixelTable, s.pixelTable.data(), int(s.pixelTable.size()));
  regs.WriteBlock(reg::kLineTable, s.lineTable.data(), int(s.lineTable.size()));
  regs.WriteBlock(reg::kCorrection, s.correction.data(), int(s.correction.size()));
  regs.WriteBlock(reg::kGammaTables, s.gamma.data(), int(s.gamma.size()));
  for (int c = 0; c < 3; ++c) {
    FrontEndWrite(regs, 1 + c, uint8_t(s.frontEnd.offset[c]));
    FrontEndWrite(regs, 4 + c, uint8_t(s.frontEnd.gain[c]));
  }
  regs.Write(reg::kFillMiddle, uint8_t(s.mode | s.option | DeviceContract::kStartRun));
}

std::vector<uint8_t> Drain(ScanEngine& engine) {
  std::vector<uint8_t> out(1 << 16);
  out.resize(size_t(engine.Drain(out.data(), int(out.size()))));
  return out;
}

ScanEngine::Setup ColourSetup(uint8_t motor) {
  ScanEngine::Setup s;
  s.mode = DeviceContract::kModeColour;
  s.motor = motor;
  s.pixelTable.assign(DeviceContract::kSensorPixels, 0);
  std::fill(s.pixelTable.begin() + 100, s.pixelTable.begin() + 100 + kWidth, 1);
  s.lineTable.assign(kLines, 7);
  s.lineTable.insert(s.lineTable.end(), 5, 0x80);
  s.correction.assign(3 * size_t(DeviceContract::kSensorPixels), 16);  // x 1.125
  s.gamma.resize(3 * 256);
  for (size_t i = 0; i < s.gamma.size(); ++i) s.gamma[i] = uint8_t(255 - i % 256);  // inverted
  for (int c = 0; c < 3; ++c) {
    s.frontEnd.gain[c] = 2 * c;  // white stays below the converter's top
    s.frontEnd.offset[c] = 33 + c;  // a little below zero
  }
  return s;
}

TEST(ScannerModelScanTest, StartTakesEverySettingFromTheRegisters) {
  ScanEngine::Setup pattern = ColourSetup(0x40);
  pattern.channels = 0x80;
  pattern.option = DeviceContract::kStartOption;
  const struct {
    const char* name;
    ScanEngine::Setup setup;
  } cases[] = {
      {"standing, corrected", ColourSetup(0x41)},
      {"moving, uncorrected", ColourSetup(0x00)},
      {"counting pattern", pattern},
  };
  for (const auto& c : cases) {
    ScannerModel model;
    // The leading row three lines before the cover edge: a moving scan runs
    // from the dark band onto the white strip.
    const int start = -model.CarriageRail().Geometry().homeLine - 315;
    model.CarriageRail().PlaceAtLine(start);
    StartThroughRegisters(model, c.setup);
    const std::vector<uint8_t> scanned = Drain(model.Engine());

    ScanEngine reference(model.GlassPlate());
    ScanEngine::Setup expected = c.setup;
    expected.firstLine = start;
    reference.Start(expected);
    EXPECT_EQ(scanned, Drain(reference)) << c.name;
    EXPECT_EQ(scanned.size(), size_t(3 * kWidth * kLines)) << c.name;
  }
}

// A scan left running (its stop lost while the scanner was unplugged) has
// taken the carriage 40 lines on; a motor move then starts from there, and
// the scan's stop leaves the carriage where the move took it.
TEST(ScannerModelScanTest, MoveDuringAScanStartsWhereTheScanTookTheCarriage) {
  const struct {
    const char* name;
    uint8_t direction;
    int steps;
    int expected;  // line from home
  } cases[] = {
      {"forward", 0, 10, 150},
      {"back home", Motor::kBackward, 0x3FFF, 0},
  };
  for (const auto& c : cases) {
    int64_t now = 0;
    ScannerModel model([&now] { return now; });
    model.CarriageRail().PlaceAtLine(100);
    ScanEngine::Setup s = ColourSetup(0x00);  // a line a step
    s.lineTable.assign(40, 7);
    s.lineTable.push_back(0x80);
    StartThroughRegisters(model, s);
    Drain(model.Engine());
    RegisterFile& regs = model.Registers();
    regs.Write(9, 100);
    regs.Write(14, uint8_t(c.steps & 0xFF));
    regs.Write(15, uint8_t(c.steps >> 8));
    regs.Write(5, uint8_t(Motor::kAuto | c.direction));
    now += int64_t(c.steps) * Motor::StepMicros(100);
    EXPECT_EQ(regs.Read(5) & 0x80, 0) << c.name << ": the move has ended";
    EXPECT_EQ(model.CarriageRail().Line(), c.expected) << c.name;
    regs.Write(reg::kFillMiddle, DeviceContract::kStartStop);
    EXPECT_EQ(model.CarriageRail().Line(), c.expected) << c.name << ", stopped";
  }
}

TEST(ScannerModelScanTest, LineBufferLoopsBackBlockWrites) {
  ScannerModel model;
  const std::vector<uint8_t> written = {0, 1, 2, 3, 250, 251};
  RegisterFile& regs = model.Registers();
  EXPECT_EQ(regs.WriteBlock(reg::kImageData, written.data(), int(written.size())), int(written.size()));
  std::vector<uint8_t> back(written.size());
  EXPECT_EQ(regs.ReadBlock(reg::kImageData, back.data(), int(back.size())), int(back.size()));
  EXPECT_EQ(back, written);
}

}  // namespace
