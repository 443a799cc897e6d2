// Calibration of the scanner object: front-end gain and black offset and the
// controller's per-pixel correction on the white strip under the lid, the
// lamp warm-up wait, and the measurement of the carriage's home position.
#include "CScanDevice9820.h"

#include "CDib.h"
#include "CalibrationMath.h"
#include "StdioImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Marks the end entries of a line table: FillTable writes five of them, matching the tableCount +
// 5 bytes that WriteScanRegisters sends to register 7.
constexpr uint8_t kTableEnd = 0x80;

// A line table: `skip` zero entries, `lines` entries of bits, then end entries.
void FillTable(uint8_t* table, int skip, int lines, int bits) {
  std::memset(table, 0, size_t(skip));
  std::memset(table + skip, bits, size_t(lines));
  std::memset(table + skip + lines, kTableEnd, 5);
}

// The home-edge picture: span rows for the lines read (count of them
// there), then two rows stretched across the width: the profile, and its
// largest rise and fall marked white.
std::vector<uint8_t> HomeEdgePicture(const std::vector<uint8_t>& lines, int count, int span, int width,
                                     const std::vector<int>& profile, const CalibrationMath::HomeEdge& edge) {
  // Only count rows are copied, and the caller passes min(got, span), so rows the read did not
  // fill stay black above the two marker rows.
  std::vector<uint8_t> picture(size_t(span + 2) * size_t(width), 0);
  std::copy(lines.begin(), lines.begin() + size_t(count) * size_t(width), picture.begin());
  uint8_t* profileRow = &picture[size_t(span) * size_t(width)];
  uint8_t* edgeRow = profileRow + width;
  const int n = int(profile.size());
  for (int x = 0; x < width && n > 0; ++x) {
    // Stretches the profile across the width; for example, n = 50 and width 2550 put column 51 on
    // entry 51 * 50 / 2550 = 1, with int64_t keeping the product from overflowing.
    const int i = int(int64_t(x) * n / width);
    profileRow[x] = uint8_t(std::clamp(profile[size_t(i)], 0, 255));
    edgeRow[x] = (edge.risen && i == edge.rise) || (edge.fallen && i == edge.fall) ? 255 : 0;
  }
  return picture;
}

}  // namespace

// Debug pictures go beside the INI file in use; one that cannot be written
// is skipped.
void CScanDevice::WriteDebugPicture(const char* name, const uint8_t* rows, int width, int height, int dpi) {
  // Keeps the INI path up to and including its last backslash; without one, the name alone is
  // used.
  const size_t cut = iniFile.find_last_of('\\');
  const std::string path = (cut == std::string::npos ? std::string() : iniFile.substr(0, cut + 1)) + name;
  BmpRgbQuad gray[256];
  for (int i = 0; i < 256; ++i) gray[i] = BmpRgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
  CDib picture;
  StdioImageFile file;
  // Any failure, from a bad size to a file that will not open, returns without a picture.
  if (width <= 0 || height <= 0 || !picture.NewPixelBmp(8, height, width, uint16_t(dpi), uint16_t(dpi), gray) ||
      !picture.AllocBuffer(height) || !file.Open(path.c_str(), StdioImageFile::Mode::Create))
    return;
  const int stride = picture.GetLineByte();
  // Source rows are packed at width bytes, but bitmap lines are GetLineByte long, so each row is
  // copied on its own.
  for (int y = 0; y < height; ++y) std::memcpy(picture.GetImgBuf() + size_t(y) * stride, rows + size_t(y) * width, size_t(width));
  picture.WriteBmp(file);
}

// ---- Calibrate ----

int CScanDevice9800::Calibrate(const int16_t* exposure, int source, int chipOnly) {
  if (source < 0 || source >= kAttachmentCount) return 0;
  calibSource = int16_t(source);
  std::copy(exposure, exposure + 4, calibExposure);
  // InitChip(0, 1) reloads the front end with the stored black offsets, but the low byte of
  // feControl and the gains from before are put back after it.
  const int16_t keptControl = int16_t(feControl & 0xFF);
  int16_t keptGain[3];
  std::copy(gain, gain + 3, keptGain);
  if (!InitChip(0, 1)) return 0;
  feControl = int16_t((feControl & ~0xFF) | keptControl);
  std::copy(keptGain, keptGain + 3, gain);
  if (chipOnly) return 1;

  const int w = opticalWPixel;
  if (w <= 0 || lineBuffer.size() < size_t(w)) return 0;
  // Marks every pixel of the sensor line as kept, so each calibration line is three whole planes.
  std::memset(lineBuffer.data(), 1, size_t(w));
  // At least one line per step: fewer would leave the offset scans more
  // lines than the work buffer holds.
  const int n = std::max(caps.CalibHeight / 3, 1);
  // For example, CalibHeight 30 gives n = 10, rows = 100, and workLines = max(66, 22) = 66, which
  // is enough for the 10 and 20 line reads that start two lines in.
  const int rows = 9 * n + 10;
  const size_t lineBytes = 3 * size_t(w);
  const size_t workLines = size_t(std::max(2 * rows / 3, 2 + std::max(10, 2 * n)));
  std::vector<uint8_t> work;
  try {
    // Filled with 0xFF, so parts of the buffer that no step reads show white in calib.bmp.
    work.assign(workLines * lineBytes, 0xFF);
  } catch (const std::bad_alloc&) {
    SetError(kErrNoMemory);
    return 0;
  }
  if (!IsScannerHot()) WaitForLamp();
  MotorMoveHome(source, 0, 1);
  MotorMoveTo(caps.CalibWhitePos[source], 1, 0, motorSpeed, 1);

  int result = 0;
  {
    PortHold hold(*this);
    if (!hold.Held()) return 0;
    WriteGainOffset();
    const int left = opticalPixel0 + caps.CalibWhiteLeft[source];
    const int right = opticalPixel0 + caps.CalibWhiteRight[source];
    uint8_t* area = work.data() + 2 * lineBytes;
    result = CalibrateGain(exposure, caps.CalibRefWhite, area, n, left, right);
    // With hardware PGA, an offset pass runs, then the black-offset search, then a second offset
    // pass over 2n lines whose table is the one left in register 8, and finally the model's tone
    // gamma.
    if (CanScanner(kCanHwPGA)) {
      CalibrateOffset(exposure, caps.CalibRefWhite, area, std::max(n, 10), left, right);
      CalibrateBkOffset(exposure, area, left, right);
      // A failed gain step is not hidden by a later offset table.
      result = CalibrateOffset(exposure, caps.CalibRefWhite, area, 2 * n, left, right) && result;
      DownloadHwGamma(0);
    }
  }
  // Only a calibration that worked marks the lamp warm, so that a failed one
  // is repeated at the next connect.
  if (result) caps.IdRegister |= 0x80;
  SetLamp(1);
  // Each 3w-byte work line becomes three rows of width w, so the height is min(rows, 3 *
  // workLines); with the numbers above, that is 100 rows.
  WriteDebugPicture("calib.bmp", work.data(), w, std::min<int>(rows, int(work.size() / size_t(w))),
                    caps.OpticalDPI[0]);
  MotorMoveHome(0, 0, 0);
  return result;
}

// Waits until the tick count reaches tmmax, the warm-up end recorded by a
// cold reset, but never longer than WarmUpTime from now: a tmmax written
// before the system restarted may lie far ahead of this tick count.
void CScanDevice::WaitForLamp() {
  const std::string text = Model().Text(ModelKeys::tmmax, "", 20);
  // An empty or non-numeric value reads as 0, which means no wait.
  const uint32_t end = uint32_t(std::strtoul(text.c_str(), nullptr, 10));
  if (end == 0) return;
  const uint32_t now = clock.Now();
  // The 32-bit difference survives tick wraparound; for example, end 5000 and now 4000 leave 1000
  // ms, capped by WarmUpTime in seconds times 1000. An end already passed is negative, so nothing
  // is waited.
  const int64_t left = int32_t(end - now);
  const int64_t wait = std::min<int64_t>(left, int64_t(std::max<int>(caps.WarmUpTime, 0)) * 1000);
  if (wait > 0) WaitMs(uint32_t(wait));
}

// ---- the three steps ----

int CScanDevice9800::ScanCalibrationLines(const int16_t* exposure, int pga, int reg3, int reg5, int kind,
                                          uint8_t* buffer, int lines) {
  int back = 0, forward = 0;
  // A negative kind leaves both motor codes at 0, as the offset pass uses it.
  if (kind >= 0) MotorCodes(kind, back, forward);
  // One skipped entry, then lines entries of 7; the scan covers the full optical line with the
  // fixed register values 0x80 and 0xA2.
  FillTable(lineBuffer.data() + lineTable, 1, lines, 7);
  ProgramScan(0, pga, reg3, reg5, back, forward, 0, exposure, 0x80, 0xA2, opticalWPixel, lines);
  const int got = ReadLines(buffer, lines, 3 * opticalWPixel);
  // Resets the registers after every read, so each calibration scan starts from a clean register
  // state.
  RegisterReset();
  return got;
}

int CScanDevice9820::CalibrateGain(const int16_t* exposure, const int16_t* refWhite, uint8_t* buffer, int lines,
                                   int left, int right) {
  // The WF8143 gets no search: WriteGainOffset clamps the gains and writes feControl to its
  // register 43.
  if (!frontEnd) {
    WriteGainOffset();
    return 1;
  }
  // Measures at gain code 0 with the PGA off, so largest[k] is the base signal that GainToCode
  // scales from.
  hwPga = 0;
  feControl = 0;
  std::fill(gain, gain + 3, int16_t(0));
  WriteGainOffset();
  const int got = ScanCalibrationLines(exposure, 0, 0x70, 0x40, 0, buffer, lines);
  if (got <= 0) return 0;
  const int w = opticalWPixel;
  const std::vector<double> means = CalibrationMath::PlaneMeans(buffer, got, w, left, right);
  // Overwrites the start of the buffer with the rounded means for the debug picture.
  for (size_t i = 0; i < means.size(); ++i) buffer[i] = uint8_t(std::lround(means[i]));
  double largest[3], smallest[3];
  CalibrationMath::PlaneExtremes(means, w, left, right, largest, smallest);
  for (int k = 0; k < 3; ++k) {
    // For example, refWhite = {240, 230, …} and largest 150 for red give a target of min(218.5,
    // 240) = 218.5; (218.5 / 150 − 1) * 15.5039 = 7.08, which is code 7.
    const double target = std::min(0.95 * refWhite[k + 1], double(refWhite[0]));
    gain[k] = int16_t(GainToCode(target, largest[k]));
  }
  WriteGainOffset();
  hwPga = 1;
  char text[40];
  std::snprintf(text, sizeof text, "%i %i %i", gain[0], gain[1], gain[2]);
  // Saved under the VGA key, which InitLM9820 reads back on a hot init.
  Model().Write(ModelKeys::VGA.name, text);
  return 1;
}

// The LM9801's gain is the low nibble of its register 6: stepped until the
// strip lies between 0.4 and f of the references.
int CScanDevice9800::CalibrateGain(const int16_t* exposure, const int16_t* refWhite, uint8_t* buffer, int lines,
                                   int left, int right) {
  CalibrationMath::GainSearch search;
  search.code = port.Cmd2Read(0, 6) & 0x0F;
  port.Cmd2Write(0, 5, 0);
  double f = 0.95;
  for (int k = 1; k <= 3; ++k)
    if (refWhite[k] > 0) f = std::min(f, 252.0 / refWhite[k]);
  int high[3], low[3];
  for (int k = 0; k < 3; ++k) {
    high[k] = int(f * refWhite[k + 1]);
    low[k] = int(0.4 * refWhite[k + 1]);
  }
  // Each pass keeps the high nibble of register 6 and tries search.code in the low nibble until
  // the search decides.
  while (!search.done) {
    port.Cmd2Write(0, 6, (port.Cmd2Read(0, 6) & 0xF0) | search.code);
    const int got = ScanCalibrationLines(exposure, 0, 0x70, 0x40, 0, buffer, lines);
    if (got <= 0) return 0;
    const std::vector<double> means = CalibrationMath::PlaneMeans(buffer, got, opticalWPixel, left, right);
    double hi[3], lo[3];
    CalibrationMath::PlaneExtremes(means, opticalWPixel, left, right, hi, lo);
    search.Step(lo, hi, low, high);
  }
  port.Cmd2Write(0, 6, (port.Cmd2Read(0, 6) & 0xF0) | search.code);
  feControl = int16_t(search.code | 0x80);
  return search.result;
}

int CScanDevice9800::CalibrateOffset(const int16_t* exposure, const int16_t* refWhite, uint8_t* buffer, int lines,
                                     int left, int right) {
  const int got = ScanCalibrationLines(exposure, 0, 0x70, 0x00, -1, buffer, lines);
  if (got <= 0) return 0;
  const std::vector<uint8_t> table = CalibrationMath::OffsetTable(
      buffer, got, opticalWPixel, left, right, refWhite,
      [this](double reference, double mean) { return OffsetToCode(reference, mean); });
  port.CmdRead1(2);
  port.CmdWrite(8, table.data(), int(table.size()));
  return 1;
}

// Black offsets in front-end registers 1 to 3, searched on the dark signal
// until each channel reads between 0.2 and 1.0.
int CScanDevice9820::CalibrateBkOffset(const int16_t* exposure, uint8_t* buffer, int left, int right) {
  CalibrationMath::BlackOffsetChannel channels[3];
  // The search starts from the stored offsets, which InitLM9820 loaded or kept.
  for (int k = 0; k < 3; ++k) channels[k].code = blackOffset[k];
  auto writeOffsets = [this, &channels] {
    for (int k = 0; k < 3; ++k) port.Cmd2Write(0, k + 1, channels[k].code);
  };
  writeOffsets();
  // Five lines at 300 dpi and one otherwise; the search stops after at most 64 rounds.
  const int lines = caps.OpticalDPI[0] == 300 ? 5 : 1;
  bool changedAtAll = false;
  for (int round = 0; round < 64; ++round) {
    FillTable(lineBuffer.data() + lineTable, 1, lines, 7);
    ProgramScan(0, 1, 0xF0, 0x40, 0, 0, 0, exposure, 0x80, 0xA2, opticalWPixel, lines);
    const int got = ReadLines(buffer, lines, 3 * opticalWPixel);
    port.CmdWrite1(4, 0x20);
    port.CmdWrite1(4, 0);
    if (got <= 0) return 0;
    double average[3];
    CalibrationMath::PlaneAverages(CalibrationMath::PlaneMeans(buffer, got, opticalWPixel, left, right),
                                   opticalWPixel, left, right, average);
    bool changed = false;
    // Step comes before the ||, so every channel steps each round, even after another has changed.
    for (int k = 2; k >= 0; --k) changed = channels[k].Step(average[k]) || changed;
    if (!changed) break;
    changedAtAll = true;
    writeOffsets();
  }
  // Puts registers 3 and 5 back to a neutral state with the current PGA bit, then lets the front
  // end settle for 250 ms.
  port.CmdWrite1(3, 0);
  port.CmdWrite1(5, 0x40 + hwPga);
  WaitMs(250);
  for (int k = 0; k < 3; ++k) blackOffset[k] = int16_t(channels[k].code);
  char text[40];
  std::snprintf(text, sizeof text, "%i %i %i", blackOffset[0], blackOffset[1], blackOffset[2]);
  Model().Write(ModelKeys::BkOffset.name, text);
  // Returns 1 only when some round changed an offset.
  return changedAtAll ? 1 : 0;
}

// ---- home position ----

int CScanDevice9800::MotorAutoLER() {
  const ModelIni model = Model();
  const int n = model.Int(ModelKeys::LERnline);
  // A LERnline of 0 turns the measurement off.
  if (n == 0) return 1;
  const int p = MeasureHomeEdge(n, model.Int(ModelKeys::LERbkpos), model.Int(ModelKeys::LERwtpos),
                                model.Int(ModelKeys::LERpos));
  // For example, MotorRearHome[1] = −100 and p = 104 give 4; if that is below LERmaxerr, the
  // result is stored and the front home becomes −104.
  if (std::abs(caps.MotorRearHome[1] + p) < model.Int(ModelKeys::LERmaxerr)) {
    model.WriteInt(ModelKeys::LERhomepos.name, p);
    caps.MotorFrontHome[1] = int16_t(-p);
  }
  return 1;
}

int CScanDevice9800::MeasureHomeEdge(int lines, int start, int end, int offset) {
  // For example, start 20 and end 120 give s = 20, e = 120, and span = 100; s is clamped at 0, but
  // span is not.
  const int s = std::max(std::min(start, end), 0), e = std::max(start, end);
  const int span = e - std::min(start, end);
  const int w = caps.WindowRight[0];
  const ModelIni model = Model();
  if (w <= 0 || lines <= 0 || opticalPixel0 < 0 || opticalPixel0 + w > opticalWPixel ||
      size_t(e) + 5 > lineBuffer.size() - lineTable)
    return -1;
  std::vector<uint8_t> data;
  try {
    data.assign(size_t(lines) * size_t(w), 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  MotorMoveHome(0, 1, 1);
  int got = 0;
  {
    PortHold hold(*this);
    if (!hold.Held()) return -1;
    std::memset(lineBuffer.data(), 0, size_t(opticalWPixel));
    // Keeps only the w window pixels from opticalPixel0, so each line read is w bytes of one
    // plane.
    std::memset(lineBuffer.data() + opticalPixel0, 1, size_t(w));
    // Lines before s are skipped; entries s through e carry bits 2.
    FillTable(lineBuffer.data() + lineTable, s, e - s + 1, 2);
    int back = 0, forward = 0;
    MotorCodes(1, back, forward);
    ProgramScan(4, hwPga, 0x70, 0x00, back, forward, 0, caps.CalibExposure, 0x80, 0x22, w, e);
    got = ReadLines(data.data(), lines, w);
    RegisterReset();
  }
  MotorMoveHome(0, 0, 0);
  std::vector<int> profile(size_t(std::min(span, got)));
  for (size_t i = 0; i < profile.size(); ++i) {
    int64_t sum = 0;
    for (int x = 0; x < w; ++x) sum += data[i * size_t(w) + size_t(x)];
    // Each profile entry is the rounded mean of one line across the window.
    profile[i] = int(double(sum) / w + 0.5);
  }
  const CalibrationMath::HomeEdge edge = CalibrationMath::FindHomeEdge(profile, model.Int(ModelKeys::LERCover));
  const int r = edge.rise, f = edge.fall;
  int result = -1;
  // For example, r = 40, f = 52, darkest 30, s = 20, and offset 5: the midpoint 46 stays above
  // darkest and becomes 66, and offset is added to give 71 only when both edges were found.
  if (chipId == 2 || chipId == 10 || caps.AdcBits == 10) {
    int q = std::abs(r - f) <= 30 ? (r + f) / 2 : r;
    q = std::max(q, edge.darkest) + s;
    result = edge.risen && edge.fallen ? q + offset : q;
  } else if (std::abs(r - f) <= 30) {
    result = offset + s + (r + f) / 2;
  } else {
    // LERSSlope −1 takes the fall and 1 takes the rise; 0 takes the rise when the fall is more
    // than four smaller than it, otherwise the fall; any other value gives −1 + offset + s.
    switch (model.Int(ModelKeys::LERSSlope)) {
      case -1: result = f + offset + s; break;
      case 1: result = r + offset + s; break;
      case 0: result = (edge.fallSize < edge.riseSize - 4 ? r : f) + offset + s; break;
      default: result = -1 + offset + s; break;
    }
  }
  const std::vector<uint8_t> picture = HomeEdgePicture(data, std::min(got, span), span, w, profile, edge);
  WriteDebugPicture("homepos.bmp", picture.data(), w, span + 2, caps.OpticalDPI[0]);
  // The result is cut to 16 bits before it is returned as int.
  return int16_t(result);
}
