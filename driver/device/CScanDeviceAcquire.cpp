// The scanning path of the scanner object: the scan geometry and bitmap
// description, the scan registers with the line and pixel tables, the start,
// the reading of blocks with the colour realignment, and the stop.
#include "CScanDevice9820.h"

#include "CDib.h"
#include "CImgFunc.h"
#include "CRotate.h"
#include "CScalingTable.h"
#include "LogTexts.h"
#include "ScanTables.h"

#include <algorithm>
#include <cstring>

namespace {

bool ValidSource(int attachment) { return attachment >= 0 && attachment < kAttachmentCount; }

}  // namespace

// ---- geometry ----

void CScanDevice::ChooseResolution(int dpi) {
  const ScanTables::Resolutions r = ScanTables::ChooseResolution(caps, hwScaling != 0, dpi);
  scan.xDpi = int16_t(r.xDpi);
  scan.motorDpi = int16_t(r.motorDpi);
  scan.xScanDpi = int16_t(r.xScanDpi);
  scan.yScanDpi = int16_t(r.yScanDpi);
  scan.fullStep = r.fullStep;
}

void CScanDevice::SetColourMode(int mode) {
  colourMode = int16_t(mode);
  if (hwScaling && mode == 0) TryLineSequential();
}

void CScanDevice::TryLineSequential() {
  const int raised = ScanTables::LineSequentialDpi(caps.RGBLineDiff, scan.motorDpi, scan.yScanDpi);
  if (!raised) return;
  colourMode = -1;
  scan.yScanDpi = int16_t(raised);
}

void CScanDevice9820::SetColourMode(int mode) {
  colourMode = int16_t(mode);
  if (hwScaling && mode == 0 && ValidSource(param.Attachment) &&
      param.Resolution == caps.PreviewDPI[param.Attachment])
    TryLineSequential();
}

int CScanDevice9820::GetLineOrder() {
  if (colourMode == -1 && frontEnd && !caps.RgbMELineOrder) return -lineOrder;
  return lineOrder;
}

int CScanDevice::SlowSteps() {
  int16_t slow[2] = {6, 6};
  Model().Numbers(ModelKeys::MotorSlowNStepScan, slow, 2);
  return colourMode == 0 ? slow[0] : slow[1];
}

int CScanDevice::SetupScan(CDib* bitmap) {
  ChooseResolution(param.Resolution);
  SetColourMode(param.ScanMode);
  lineOrder = GetLineOrder();
  const bool lineSequential = colourMode == -1;
  ScanTables::Window w;
  if (!ScanTables::ComputeWindow(caps, param, scan.xDpi, scan.motorDpi, lineSequential, w)) return 0;
  scan.xStart = w.xStart;
  scan.yStart = w.yStart;
  scan.yEnd = w.yEnd;
  scan.lines = w.lines;
  scan.width = w.width;
  if (hwScaling) {
    if (!BuildScanMasks(w.x0)) return 0;
  } else {
    scan.colourDelay = int16_t(GetRGBLineDiff(scan.motorDpi));
    scan.rawLines = scan.lines + scan.colourDelay;
  }
  scan.bitsPerPixel = int16_t(colourMode == 2 ? 1 : colourMode > 0 ? 8 : 24);
  if (colourMode == 2) scan.width -= scan.width % 8;
  if (scan.width <= 0) return 0;
  if (!hwScaling) PrepareScan(scan.xStart, scan.width);
  const int height = lineSequential ? scan.lines / 3 : scan.lines;
  const int yDpi = lineSequential ? scan.yScanDpi / 3 : scan.yScanDpi;
  scan.lineBytes = LineBytesOf(uint16_t(scan.bitsPerPixel), scan.width);
  scan.stride = PaddedLineBytes(scan.lineBytes);
  if (!bitmap->NewBmp(uint16_t(scan.bitsPerPixel), height, scan.width, uint16_t(scan.xScanDpi), uint16_t(yDpi),
                      scan.stride, PaletteColoursOf(uint16_t(scan.bitsPerPixel)), nullptr))
    return 0;
  scan.linesDone = 0;
  return AllocScanBuffer();
}

// The keep-masks of pixels and lines for the scanner's own scaling. The
// masks must fit the tables: the pixel mask within the sensor line from
// OpticalPixel0, the line mask with its end entries within the line buffer.
bool CScanDevice::BuildScanMasks(int x0) {
  const int opt = caps.OpticalDPI[0];
  const int slow = SlowSteps();
  const int z = scan.motorDpi / opt * std::max<int>(caps.RGBLineDiff, 0);
  const int tableRoom = int(lineBuffer.size()) - int(lineTable);
  const int need = slow + scan.lines + std::max(2 * z + 11, SequentialLeadLines() + 5);
  if (slow < 0 || lineBuffer.empty() || need > tableRoom || need > 0xFFFF || opticalPixel0 < 0 ||
      opticalPixel0 >= opticalWPixel)
    return false;
  uint8_t* pixels = lineBuffer.data();
  uint8_t* lines = lineBuffer.data() + lineTable;
  std::memset(pixels, 0, size_t(opticalWPixel));
  std::memset(lines, 0, size_t(tableRoom));
  const int maskLength = std::min((caps.WindowRight[0] - caps.WindowLeft[0]) * scan.xDpi / opt,
                                  opticalWPixel - opticalPixel0);
  scan.width = CScalingTable::GetScalingBit(pixels + opticalPixel0, uint16_t(scan.xDpi),
                                            uint16_t(std::min(scan.xDpi, scan.xScanDpi)), uint16_t(maskLength),
                                            uint16_t(x0), uint16_t(scan.width), scan.mirrored);
  const uint16_t target = uint16_t(std::min(scan.motorDpi, scan.yScanDpi));
  const int before = scan.lines;
  scan.lines = scan.rawLines = CScalingTable::GetScalingBit(lines + slow, uint16_t(scan.motorDpi), target,
                                                            uint16_t(before + 5), 0, uint16_t(before), 0);
  scan.colourDelay = 0;
  if (caps.RGBLineDiff != 0 && colourMode == 0) {
    scan.rawLines = CScalingTable::GetScalingBit(lines + slow, uint16_t(scan.motorDpi), target,
                                                 uint16_t(before + 2 * z + 5), 0, uint16_t(before + 2 * z + 1), 0);
    scan.colourDelay = int16_t((scan.rawLines - scan.lines) / 2);
  } else if (colourMode == -1) {
    const int lead = SequentialLeadLines();
    scan.rawLines = CScalingTable::GetScalingBit(lines + slow, uint16_t(scan.motorDpi), target,
                                                 uint16_t(before + lead + 5), 0, uint16_t(before + lead), 0);
    scan.colourDelay = 1;
  }
  return scan.lines > 0 && scan.width > 0;
}

// Motor lines beyond the window that a line-sequential scan takes: the
// realignment's two start-up lines of three colours each, six lines kept at
// the image's rate (six motor lines only when every line is kept).
int CScanDevice::SequentialLeadLines() const {
  const int kept = std::min(scan.motorDpi, scan.yScanDpi);
  return kept > 0 ? (6 * scan.motorDpi + kept - 1) / kept : 6;
}

// The scan buffer of the software colour realignment: line-sequential
// colour is always realigned here, so it gets one whatever hwRgbAlign says.
int CScanDevice::AllocScanBuffer() {
  FreeScanBuffer();
  scan.realign = colourMode == -1 || (colourMode == 0 && !hwRgbAlign);
  if (!scan.realign) return 1;
  const int d = scan.colourDelay;
  const auto kind = colourMode == -1 && lineOrder ? ColourRealign::Kind::kB : ColourRealign::Kind::kA;
  const int dnLine = Model().Int(ModelKeys::DNLine);
  const bool shift = colourMode == 0 && int(1.2 * param.Resolution) > caps.OpticalDPI[0] && dnLine != 0;
  bool ok = scan.rings.Reset(kind, colourMode == 0 && lineOrder, scan.width, d);
  if (ok) {
    try {
      scan.startup.assign(size_t(2 * d) * 3 * size_t(scan.width), 0);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (ok && shift) ok = scan.shift.Reset(dnLine, scan.width);
  if (!ok) {
    FreeScanBuffer();
    SetError(kErrNoMemory);
    return 0;
  }
  return 1;
}

void CScanDevice::FreeScanBuffer() {
  scan.realign = false;
  scan.rings.Release();
  std::vector<uint8_t>().swap(scan.startup);
  scan.shift.Reset(0, 0);
}

// ---- the scan ----

int CScanDevice::ScanInit(const ScanParamBlock* block, CDib* bitmap, int32_t* bottomUp) {
  WriteLog(LogTexts::kScanInitStart, 0);
  std::memcpy(&param, block, sizeof param);
  if (!ValidSource(param.Attachment) || param.Resolution <= 0) return 0;
  const float span = param.Right - param.Left;
  if (quality != 0 && caps.OpticalDPI[0] == 600 && param.Resolution >= 500 && param.ScanMode == 0 && span > 4.3f &&
      span < 4.35f)
    param.Right = param.Left + 4.3f;
  scan.mirrored = param.Attachment == kSourceFeeder && caps.ADFImgHFlip;
  lineOrder = scan.mirrored ? (caps.RgbMELineOrder ? 1 : 0) : (caps.RgbMELineOrder ? 0 : 1);
  // A scan left running without ScanEnd gives its port back; the new one
  // starts and reads its start-up afresh.
  StopScan();
  ResetScanProgress();
  if (!SetupScan(bitmap)) return 0;
  scan.forward = 1;
  *bottomUp = 1;
  WriteLog(LogTexts::kScanInitReturn, 0);
  return 1;
}

// The first block: the carriage to the window's first line (moved on by the
// row distance of the channel for one-channel scans), then the start.
int CScanDevice::ScanInit2() {
  const int opt = caps.OpticalDPI[0];
  const int slow = SlowSteps();
  int ok = 1;
  if (param.Attachment == kSourceFeeder) {
    ok = ADFFeedLine(scan.yStart);
  } else {
    int target = opt * (scan.yStart - slow) / scan.motorDpi;
    if ((colourMode == 1 || colourMode == 2) && caps.RGBLineDiff != 0) {
      int k = 0;
      switch (param.ImgChannel) {
        case kChannelRed: k = lineOrder ? 2 : 0; break;
        case kChannelGreen: k = 1; break;
        case kChannelBlue: k = lineOrder ? 0 : 2; break;
        default: break;
      }
      target += k * (scan.motorDpi / opt) * caps.RGBLineDiff;
    }
    ok = MotorMoveHome(param.Attachment, 0, 1) && MotorMoveTo(target, 1, 0, motorSpeed, 1);
  }
  ok = ok && StartScan(param.ChannelSwitch, param.MotorSwitch, param.StartOption);
  WriteLog(LogTexts::kScanInit2Return, 0);
  return ok;
}

int CScanDevice::ScanImgBlock(uint8_t* buffer, int lines) {
  WriteLog(LogTexts::kScanBlockStart, 0);
  if (scan.linesDone >= scan.lines || lines <= 0) return 0;
  if (!scan.started) {
    scan.started = true;
    if (!ScanInit2()) {
      ScanEnd();
      scan.failed = true;
      return 0;
    }
  }
  int got = 0;
  if (scan.realign) {
    got = ReadRealigned(buffer, lines);
  } else {
    got = ReadLines(buffer, std::min(scan.lines - scan.linesDone, lines), scan.lineBytes);
    scan.linesDone += got;
  }
  if (!ScannerAnswers()) {
    SetError(kErrNoScanner);
    scan.failed = true;
    return 0;
  }
  if (got > 0 && scan.stride > scan.lineBytes && !CImgFunc::WordAlign(buffer, got, scan.stride, scan.lineBytes)) {
    SetError(kErrNoMemory);
    scan.failed = true;
    return 0;
  }
  if (got > 0 && scan.mirrored)
    CRotate::HFlip(buffer, uint16_t(scan.bitsPerPixel), got, scan.stride, scan.lineBytes);
  WriteLog(LogTexts::kScanBlockReturn, 0);
  return got;
}

// Realignment A or B: the start-up lines fill the colour histories once,
// then each line read comes out with its planes from the same page line.
// A start-up read that brings too few lines fails its block but keeps them:
// they are the page's first lines, and the next block reads on after them.
int CScanDevice::ReadRealigned(uint8_t* buffer, int lines) {
  const int planeLine = 3 * scan.width;
  const int n = scan.rings.StartupLines();
  if (scan.linesDone == 0 && n > 0 && !scan.startupDone) {
    uint8_t* next = scan.startup.data() + size_t(scan.startupLines) * size_t(planeLine);
    scan.startupLines += ReadLines(next, n - scan.startupLines, planeLine);
    if (scan.startupLines < n) return 0;
    scan.rings.Startup(scan.startup.data());
  }
  scan.startupDone = true;
  const bool lineSequential = colourMode == -1;
  const int left = scan.lines - scan.linesDone;
  const int k = lineSequential ? std::min(left, 3 * lines) / 3 : std::min(left, lines);
  const int got = ReadLines(buffer, k, planeLine);
  scan.rings.Realign(buffer, got);
  scan.linesDone += lineSequential ? 3 * got : got;
  return got;
}

int CScanDevice::ScanEnd() {
  StopScan();
  if (param.Attachment == kSourceFeeder) {
    ADFFeedOutPage();
  } else {
    motorPos = caps.WindowBottom[0];
    MotorMoveHome(0, 0, 0);
  }
  scan.lines = scan.linesDone = 0;
  ResetScanProgress();
  FreeScanBuffer();
  return 1;
}

// A scanner unplugged during the scan need not fail the image read: on the
// USB bridge its lines read as white. Register 2 tells: it holds the chip id
// (with the lamp bit), where the port it left reads 0xFF on the bridge (the
// lines float high) and 0 through the port driver (no scanner to select).
bool CScanDevice::ScannerAnswers() { return (port.CmdRead1(2) & 0x7F) == chipId; }

void CScanDevice::ResetScanProgress() {
  scan.started = scan.startupDone = scan.failed = false;
  scan.startupLines = 0;
}

// ---- registers ----

// Opens the port for a scan, which keeps it until StopScan.
bool CScanDevice::OpenScanPort() {
  if (!OpenPort()) return false;
  return scan.portHeld = true;
}

// The motor codes of a scan kind (0 colour, 1 gray and line-sequential
// colour, 2 line art): the first three numbers of the two keys, a missing
// number repeating the one before.
void CScanDevice::MotorCodes(int kind, int& back, int& forward) {
  int16_t codes[2][4] = {};
  const int found[2] = {Model().Numbers(ModelKeys::MotorBkCode, codes[0], 4),
                        Model().Numbers(ModelKeys::MotorFwCode, codes[1], 4)};
  for (int list = 0; list < 2; ++list)
    for (int i = std::max(found[list], 1); i < 3; ++i) codes[list][i] = codes[list][i - 1];
  back = codes[0][kind];
  forward = codes[1][kind];
}

int CScanDevice9800::StartScan(int channelSwitch, int motorSwitch, int startOption) {
  ScanTables::StartBytes bytes;
  if (!ScanTables::ChooseStartBytes(colourMode, param.ImgChannel, channelSwitch, motorSwitch, startOption,
                                    scan.forward != 0, scan.fullStep != 0, bytes))
    return 0;
  const int slow = SlowSteps();
  const bool lineSequential = colourMode == -1;
  const int count = lineSequential
                        ? scan.yEnd - scan.yStart + slow + SequentialLeadLines()
                        : slow + scan.yEnd + 2 * (scan.motorDpi / caps.OpticalDPI[0]) * caps.RGBLineDiff - scan.yStart;
  const int tableRoom = int(lineBuffer.size()) - int(lineTable);
  if (count < 0 || count + 5 > tableRoom) return 0;
  ScanTables::FillLineTable(lineBuffer.data() + lineTable, tableRoom, count, slow, lineSequential, lineOrder != 0,
                            bytes.channelBits);
  int16_t exposure[4];
  std::memcpy(exposure, param.Exposure, sizeof exposure);
  if (colourMode == 1) {
    const int channel = std::clamp<int>(param.ImgChannel, 0, 3);
    std::fill(exposure, exposure + 4, int16_t(Model().Int(ModelKeys::GrayExposure, param.Exposure[channel])));
  }
  if (!OpenScanPort()) return 0;
  int back = 0, forward = 0;
  MotorCodes(colourMode == 2 ? 2 : colourMode == 0 ? 0 : 1, back, forward);
  return ProgramScan(bytes.frontEndCode, hwPga, bytes.reg3, bytes.reg5, back, forward,
                     colourMode == 2 ? 0 : quality, exposure, param.Threshold, bytes.reg4, scan.width, count);
}

// Both classes: register reset, the scan registers, the tables, the start.
// Only the 9820 class compresses and has registers 16, 17, 22, 25 and the
// front-end channel.
int CScanDevice9800::ProgramScan(int frontEndCode, int pga, int reg3, int reg5, int backCode, int forwardCode,
                                 int scanQuality, const int16_t* exposure, int reg13, int reg4, int width,
                                 int tableCount) {
  return WriteScanRegisters(false, frontEndCode, pga, reg3, reg5, backCode, forwardCode, scanQuality, exposure,
                            reg13, reg4, width, tableCount);
}

int CScanDevice9820::ProgramScan(int frontEndCode, int pga, int reg3, int reg5, int backCode, int forwardCode,
                                 int scanQuality, const int16_t* exposure, int reg13, int reg4, int width,
                                 int tableCount) {
  return WriteScanRegisters(true, frontEndCode, pga, reg3, reg5, backCode, forwardCode, scanQuality, exposure,
                            reg13, reg4, width, tableCount);
}

int CScanDevice9800::WriteScanRegisters(bool is9820, int frontEndCode, int pga, int reg3, int reg5, int backCode,
                                        int forwardCode, int scanQuality, const int16_t* exposure, int reg13,
                                        int reg4, int width, int tableCount) {
  RegisterReset();
  scan.cutLine.clear();
  const int q = ScanTables::ScanQualityFor(scanQuality, param.Resolution);
  if (is9820) {
    port.ReadImgInit(q, width, caps.OpticalDPI[0], q - 1);
    port.CmdWrite1(16, port.CmdRead1(16) | 4);
  }
  port.CmdWrite1(3, reg3 | ((backCode >> 2) & 0x0F));
  port.CmdWrite1(5, reg5 | pga);
  for (int i = 0; i < 4; ++i) port.CmdWrite1(9 + i, exposure[i] & 0xFF);
  port.CmdWrite1(13, reg13);
  if (is9820) {
    port.CmdWrite1(17, QualityRegister(q));
    port.CmdWrite1(22, (port.CmdRead1(22) & 0xC0) | (forwardCode & 0x3F));
  }
  port.CmdRead1(2);
  port.CmdWrite(7, lineBuffer.data() + lineTable, tableCount + 5);
  port.CmdRead1(2);
  port.CmdWrite(6, lineBuffer.data(), opticalWPixel);
  if (is9820) {
    if (frontEnd) port.Cmd2Write(0, 0, frontEndCode);
    port.CmdWrite1(25, port.CmdRead1(25) & ~1);
  }
  const int b = reg4 | ((backCode & 3) << 3);
  port.CmdWrite1(4, b);
  port.CmdWrite1(4, (b & 0xDF) | 1);
  return 1;
}

// Only whole lines are delivered. The bytes of a line that the read cut
// short were taken from the scanner: they are kept and come first next time.
int CScanDevice9800::ReadLines(uint8_t* buffer, int lines, int lineBytes) {
  if (lines <= 0 || lineBytes <= 0) return 0;
  const int wanted = lines * lineBytes;
  const int kept = int(scan.cutLine.size()) < lineBytes ? int(scan.cutLine.size()) : 0;
  std::copy_n(scan.cutLine.begin(), kept, buffer);
  const int wait = ScanTables::ReadWaitBytes(waitNByte, lineBytes);
  const int bytes = kept + std::clamp(port.CmdReadImg(buffer + kept, wanted - kept, wait), 0, wanted - kept);
  const int got = bytes / lineBytes;
  scan.cutLine.assign(buffer + size_t(got) * size_t(lineBytes), buffer + bytes);
  if (scan.linesDone == 0 && got > 2 && SlowSteps() == 0) {
    const int part = colourMode <= 0 ? lineBytes / 3 : lineBytes;
    std::memcpy(buffer, buffer + lineBytes, size_t(part));
  }
  if (colourMode == 0 && scan.shift.Active() && got > 0) scan.shift.Shift(buffer, got);
  return got;
}

int CScanDevice9800::StopScan() {
  if (!scan.portHeld) return 1;
  RegisterReset();
  port.Close();
  scan.portHeld = false;
  return 1;
}

// ---- the feeder ----

int CScanDevice9800::ADFIsPaperReady(int16_t* a, int16_t* b) {
  *a = *b = 0;
  const int width = caps.WindowRight[0];
  if (!MotorMoveTo(Model().Int(ModelKeys::AutoPreviewPos), 1, 0, motorSpeed, 1) || width <= 0) return 0;
  // The wave-test line has three planes of OpticalWPixel bytes; the buffer
  // holds it whole, whatever WindowRight says.
  const int planeBytes = opticalWPixel;
  std::vector<uint8_t> line(3 * size_t(std::max(planeBytes, width)), 0);
  ScanParamBlock block{};
  block.ChannelSwitch = 1;
  block.ScanMode = kScanColour;
  block.Resolution = caps.OpticalDPI[0];
  std::copy(caps.CalibExposure, caps.CalibExposure + 4, block.Exposure);
  WaveTest(line.data(), &block, 1);
  const int black = Model().Int(ModelKeys::AutoPreviewBlack);
  int count = 0;
  for (int x = 0; x < std::min(width, planeBytes); ++x)
    if (line[size_t(x)] > black || line[size_t(planeBytes + x)] > black || line[size_t(2 * planeBytes + x)] > black)
      ++count;
  return count > caps.OpticalDPI[0] / 3 ? 1 : 0;
}
