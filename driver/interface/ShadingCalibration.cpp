// The scanner calibration and the software shading calibration: a black
// reference averaged from a few lines read with the lamp's light source
// switched away, a white reference of full scale, kept in the session's
// shading filter and in the model's shading file beside the driver.
#include "ScanSession.h"
#include "ScanSessionState.h"
#include "ScannerInterface.h"
#include "StdioImageFile.h"

#include <cstdio>
#include <vector>

namespace {

// Optical lines of the strip at the carriage's position that is read.
constexpr float kStripOpticalLines = 5.0f;

// The block that reads the strip: default width and resolution, colour, the
// calibration exposure, at the carriage's current position.
bool ShadingBlock(const ScannerCaps& caps, ScanParamBlock& block) {
  int16_t unused = 0;
  if (!SH_GetDefaultScanParam(&unused, &block) || caps.OpticalDPI[0] <= 0) return false;
  const float dpi = caps.OpticalDPI[0];
  block.Reserved = 0;
  block.StartOption = 0;
  block.ScanMode = kScanColour;
  std::copy(caps.CalibExposure, caps.CalibExposure + 4, block.Exposure);
  block.Attachment = 0;
  block.AreaSeq = 1;
  block.ChannelSwitch = 1;
  block.MotorSwitch = 0;
  block.Top = SH_MotorGetPos() / dpi;
  block.Bottom = block.Top + kStripOpticalLines / dpi;
  return true;
}

// Reads `lines` lines of the started scan; false when the scanner stops early.
bool ReadStrip(uint8_t* buffer, int32_t lines, int32_t lineBytes) {
  int32_t done = 0;
  while (done < lines) {
    const int16_t got = SH_Scan(buffer + size_t(done) * lineBytes, int16_t(lines - done));
    if (got <= 0) return false;
    done += got;
  }
  return true;
}

void AverageLines(const uint8_t* lines, int32_t count, int32_t lineBytes, uint8_t* out) {
  for (int32_t i = 0; i < lineBytes; ++i) {
    uint32_t sum = 0;
    for (int32_t line = 0; line < count; ++line) sum += lines[size_t(line) * lineBytes + i];
    out[i] = uint8_t(sum / uint32_t(count));
  }
}

void RaiseBlackCalib() {
  char value[16];
  std::snprintf(value, sizeof value, "%i", ReadModelInt(ModelKeys::BlackCalib) + 1);
  WritePrivateProfileStringA(SH_GetInitKey(), ModelKeys::BlackCalib.name, value, SH_GetInitFname());
}

// The strip's window is sized from the lines it holds, and every line of it
// is read and averaged.
int CalibrateShading() {
  const ScannerCaps* caps = SH_GetCaps();
  ScanParamBlock block{};
  if (!caps || !ShadingBlock(*caps, block)) return 0;
  BmpInfoHeader header{};
  int32_t lineBytes = 0;
  if (!SH_CalcScanInfo(&block, &header, &lineBytes) || header.biHeight <= 0 || header.biBitCount != 24 ||
      lineBytes <= 0) {
    return 0;
  }
  const int32_t lines = header.biHeight;
  std::vector<uint8_t> strip(size_t(lines) * lineBytes, 0xFF);
  block.AreaSeq = 0;
  block.ChannelSwitch = 0;
  block.MotorSwitch = 0;
  int32_t bottomUp = 0;
  BmpInfoHeader started{};
  if (!SH_ScanInit(&block, &started, &lineBytes, &bottomUp) || started.biHeight != lines) {
    g_session.error = kSessionDeviceFailed;
    SH_ScanEnd();
    return 0;
  }
  const bool complete = ReadStrip(strip.data(), lines, lineBytes);
  SH_ScanEnd();
  if (!complete) return 0;

  std::vector<uint8_t> black(lineBytes), white(lineBytes, 0xFF);
  AverageLines(strip.data(), lines, lineBytes, black.data());
  if (!g_session.shadingFilter.SetBlackWhite(black.data(), white.data(), header.biWidth,
                                             uint16_t(block.Resolution))) {
    g_session.error = kSessionNoMemory;
    return 0;
  }
  RaiseBlackCalib();

  StdioImageFile file;
  const std::string path = ModelFilePath("Bw.bmp");
  if (path.empty() || !file.Open(path.c_str(), StdioImageFile::Mode::Create)) {
    g_session.error = kSessionFileFailed;
    return 0;
  }
  return g_session.shadingFilter.Write(file);
}

}  // namespace

extern "C" int SS_Calibrate(int16_t source) { return SS_Calibrate2(source, 1); }

extern "C" int SS_Calibrate2(int16_t source, int withShading) {
  const ScannerCaps* caps = SH_GetCaps();
  if (!caps) return 0;
  const int result = SH_Calibrate(caps->CalibExposure, source, 0);
  if (withShading && SH_CanScanner(kCanSwCalibBlack)) return CalibrateShading();
  return result;
}
