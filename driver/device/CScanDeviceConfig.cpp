// The model configuration of the base class: the keys of the model section
// from OpticalDPI to OpticalPixel0, read into the capability record.
#include "CScanDevice.h"

#include "LogTexts.h"

#include <algorithm>
#include <climits>

namespace {

// Clamps to the int16_t range rather than wrapping, so an INI value of 40000 is stored as 32767
// and -40000 as -32768.
int16_t To16(int value) { return int16_t(std::clamp(value, int(INT16_MIN), int(INT16_MAX))); }

// A list key into a field that starts zeroed: missing numbers stay 0.
template <size_t N>
void ReadList(const ModelIni& ini, const ListKey& key, int16_t (&field)[N]) {
  std::fill(field, field + N, int16_t(0));
  ini.Numbers(key, field, int(N));
}

// Reads only the first entry of a list key into a one-element buffer that starts at 0, so a
// missing key yields 0.
int16_t FirstNumber(const ModelIni& ini, const ListKey& key) {
  int16_t value[1] = {0};
  ini.Numbers(key, value, 1);
  return value[0];
}

}  // namespace

int CScanDevice::LoadConfig() {
  using namespace ModelKeys;
  const ModelIni ini = Model();
  ReadList(ini, OpticalDPI, caps.OpticalDPI);
  ReadList(ini, MotorDPI, caps.MotorDPI);
  // Every pixel position and motor line is divided by these two.
  if (caps.OpticalDPI[0] <= 0 || caps.MotorDPI[0] <= 0) {
    // Nothing after MotorDPI is read on this path, so every later caps field and member keeps its
    // previous value.
    SetError(kErrNoScanner);
    WriteLog(LogTexts::kBadOptics, 0);
    return 0;
  }
  ReadList(ini, PreviewDPI, caps.PreviewDPI);
  caps.ScanDPImax = To16(ini.Int(ScanDPImax));
  caps.ScanDPImin = To16(ini.Int(ScanDPImin));
  caps.ScanDPIinc = To16(ini.Int(ScanDPIinc));
  caps.MotorSlowNStep = FirstNumber(ini, MotorSlowNStep);
  // Only the low 8 bits are kept: a value of 300 is stored as 44.
  caps.MotorBkCode = uint8_t(FirstNumber(ini, MotorBkCode));
  ReadList(ini, MotorFrontHome, caps.MotorFrontHome);
  // With no front home, its second entry is forced to 0; MotorRearHome[1] then takes that 0 as
  // well.
  if (!caps.MotorFrontHome[0]) caps.MotorFrontHome[1] = 0;
  caps.MotorRearHome[0] = FirstNumber(ini, MotorRearHome);
  caps.MotorRearHome[1] = caps.MotorFrontHome[1];
  caps.WarmUpTime = To16(ini.Int(WarmUpTime));
  ReadList(ini, CalibWhitePos, caps.CalibWhitePos);
  ReadList(ini, CalibWhiteLeft, caps.CalibWhiteLeft);
  ReadList(ini, CalibWhiteRight, caps.CalibWhiteRight);
  caps.CalibHeight = To16(ini.Int(CalibHeight));
  ReadList(ini, CalibExposure, caps.CalibExposure);
  caps.CalibRefBlack = To16(ini.Int(CalibRefBlack));
  ReadList(ini, CalibRefWhite, caps.CalibRefWhite);
  caps.CalibRefWhiteMax = To16(ini.Int(CalibRefWhiteMax));
  caps.CalibRefWhiteMin = To16(ini.Int(CalibRefWhiteMin));
  caps.CalibBalanceErr = To16(ini.Int(CalibBalanceErr));
  // Each attachment's key gives left, top, right and bottom in that order; numbers the key lacks
  // stay 0 from the zeroed buffer.
  for (int source = 0; source < kAttachmentCount; ++source) {
    int16_t window[4] = {};
    ini.Numbers(Window[source], window, 4);
    caps.WindowLeft[source] = window[0];
    caps.WindowTop[source] = window[1];
    caps.WindowRight[source] = window[2];
    caps.WindowBottom[source] = window[3];
  }
  caps.PaperSource = To16(ini.Int(PaperSource));
  caps.ADFImgHFlip = ini.Int(ADFImgHFlip);
  caps.RgbMELineOrder = ini.Int(RgbMELineOrder);
  caps.FIFOsize = ini.Int(FIFOsize);
  caps.CanHwTrueGray = ini.Int(CanHwTrueGray);
  caps.Reserved355 = 1;
  caps.Reserved363 = 1;
  // The defaults are attachment 0's window edges, so the window loop above must run first.
  opticalWPixel = To16(ini.Int(OpticalWPixel, caps.WindowRight[0]));
  opticalPixel0 = To16(ini.Int(OpticalPixel0, caps.WindowLeft[0]));
  hwScaling = CanScanner(kCanHwScaling);
  hwRgbAlign = CanScanner(kCanHwRgbAlign);
  hwPga = CanScanner(kCanHwPGA);
  // A front home of {1, 120} gives 120; a front home whose first entry is 0 gives attachment 0's
  // window bottom.
  homeLine = caps.MotorFrontHome[0] ? caps.MotorFrontHome[1] : caps.WindowBottom[0];
  return 1;
}
