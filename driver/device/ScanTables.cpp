/*
 * Holds the port-free arithmetic that turns a scan request into hardware settings. A requested dpi
 * picks the optical and motor resolutions from the capability lists. The window edges, given in
 * inches, are rounded to optical pixels and then scaled to pixels and motor lines at the chosen
 * resolution. The mode and channel select the start-command bytes, whose channel bits then fill
 * the line table. The wait sizes of image reads come from WaitNByte. No function keeps state; each
 * writes only its result or its output argument.
 */
#include "ScanTables.h"

#include "ScanRecords.h"

#include <algorithm>
#include <cmath>

namespace ScanTables {

namespace {

// PickResolution looks at no more than ten entries, so a list with no 0 in it ends at its tenth
// entry.
constexpr int kListEntries = 10;
// Written into the zero entries that follow the last kept line of the line table.
constexpr uint8_t kTableEnd = 0x80;

// round(dpi x inches) within low ... high; false for NaN.
bool OpticalPosition(int opticalDpi, float inches, int low, int high, int& position) {
  // Adding 0.5 and truncating rounds halves upwards for positive values; e.g. 300 dpi x 8.5 in =
  // 2550, plus 0.5 gives 2550.5, stored as 2550.
  const double v = double(opticalDpi) * double(inches) + 0.5;
  // clamp would pass a NaN through unchanged, and converting NaN to int is undefined, so NaN is
  // refused here.
  if (std::isnan(v)) return false;
  position = int(std::clamp(v, double(low), double(high)));
  return true;
}

}  // namespace

int PickResolution(const int16_t* list, int dpi) {
  for (int i = 0; i < kListEntries; ++i) {
    const int e = list[i];
    const int next = i + 1 < kListEntries ? list[i + 1] : 0;
    // A 0 can be met here only at i == 0, because a 0 in the next entry already returned in the
    // step before; so an empty list yields 0.
    if (e == 0) return i == 0 ? 0 : list[i - 1];
    // Takes e once dpi reaches the midpoint to the next entry; e.g. {600, 300, 150, 0}: dpi 500
    // gives 600 (500 >= 450), dpi 400 gives 300 (400 >= 225), and dpi 100 gives 150, the last
    // entry.
    if (next == 0 || dpi >= (e + next) / 2) return e;
  }
  return list[kListEntries - 1];
}

Resolutions ChooseResolution(const ScannerCaps& caps, bool hwScaling, int dpi) {
  Resolutions r;
  r.xDpi = PickResolution(caps.OpticalDPI, dpi);
  r.motorDpi = PickResolution(caps.MotorDPI, dpi);
  // With hardware scaling the image keeps the request, capped at the chosen rate; e.g. dpi 200
  // with xDpi 300 gives 200 with scaling and 300 without it.
  r.xScanDpi = hwScaling ? std::min(dpi, r.xDpi) : r.xDpi;
  r.yScanDpi = hwScaling ? std::min(dpi, r.motorDpi) : r.motorDpi;
  // Full stepping needs two different leading motor rates and a chosen rate above half the first;
  // e.g. MotorDPI {600, 300}: motorDpi 600 gives true, while 300 gives false because 300 < 300
  // fails.
  r.fullStep = caps.MotorDPI[0] != caps.MotorDPI[1] && caps.MotorDPI[0] / 2 < r.motorDpi;
  return r;
}

int LineSequentialDpi(int rgbLineDiff, int motorDpi, int yScanDpi) {
  struct Row {
    int diff, motor, atMost, raised;
  };
  static const Row kRows[] = {
      {4, 150, 50, 150},  {4, 300, 100, 300}, {4, 600, 200, 600}, {4, 1200, 400, 600},
      {8, 150, 50, 75},   {8, 300, 50, 150},  {8, 600, 100, 300}, {8, 1200, 200, 600},
  };
  // Only an exact pair of line difference and motor rate matches, and only at a low enough image
  // resolution; e.g. (8, 600) with yScanDpi 75 gives 300, while yScanDpi 150 gives 0.
  for (const Row& row : kRows)
    if (row.diff == rgbLineDiff && row.motor == motorDpi && yScanDpi <= row.atMost) return row.raised;
  return 0;
}

bool ComputeWindow(const ScannerCaps& caps, const ScanParamBlock& block, int xDpi, int motorDpi,
                   bool lineSequential, Window& w) {
  const int opt = caps.OpticalDPI[0];
  if (opt <= 0 || xDpi <= 0 || motorDpi <= 0) return false;
  // Lines above the glass, up to the home position, lie under the lid (the
  // calibration strips); the carriage reaches no higher.
  const int home = caps.MotorFrontHome[0] ? std::min<int>(caps.MotorFrontHome[1], 0) : 0;
  int top = 0, bottom = 0;
  // The x edges are clamped to 0 up to WindowRight[0] and the y edges to home up to
  // WindowBottom[0]; reversed or empty spans refuse the window.
  if (!OpticalPosition(opt, block.Left, 0, caps.WindowRight[0], w.x0) ||
      !OpticalPosition(opt, block.Right, 0, caps.WindowRight[0], w.x1) ||
      !OpticalPosition(opt, block.Top, home, caps.WindowBottom[0], top) ||
      !OpticalPosition(opt, block.Bottom, home, caps.WindowBottom[0], bottom) || w.x1 <= w.x0 || bottom <= top)
    return false;
  // The integer division truncates; e.g. opt 600, xDpi 300 and x0 101 give xStart 50.
  w.xStart = w.x0 * xDpi / opt;
  w.width = (w.x1 - w.x0) * xDpi / opt;
  // A top edge above the glass gives a negative start; e.g. top -150 at opt 300 and motorDpi 300
  // gives yStart -150.
  w.yStart = top * motorDpi / opt;
  w.yEnd = bottom * motorDpi / opt;
  w.lines = w.yEnd - w.yStart;
  if (lineSequential) {
    // Each line takes one colour in turn, so the count is cut to a multiple of three; e.g. 1000
    // lines become 999 and yEnd moves back by one.
    w.lines -= w.lines % 3;
    w.yEnd = w.yStart + w.lines;
  }
  // A width of 0 can still appear after scaling; e.g. x1 - x0 = 1 at opt 600 and xDpi 300 gives 0.
  return w.lines > 0 && w.width > 0;
}

bool ChooseStartBytes(int colourMode, int imgChannel, int channelSwitch, int motorSwitch, int startOption,
                      bool forward, bool fullStep, StartBytes& b) {
  switch (colourMode) {
    case 0: b.reg4 = 0xA2; break;
    case 2: b.reg4 = 0x62; break;
    case -1:
    // Line-sequential colour (-1) shares its mode byte with gray (1).
    case 1: b.reg4 = 0x22; break;
    default: return false;
  }
  if (startOption) b.reg4 |= 0x04;
  // motorSwitch 0 writes the fixed 0x40; otherwise 0x20 marks a move that is not forward and 0x08
  // full stepping, e.g. a backward full-step move gives 0x28.
  b.reg5 = motorSwitch == 0 ? 0x40 : ((forward ? 0 : 0x20) | (fullStep ? 0x08 : 0));
  static const int kBits[4] = {7, 4, 2, 1};
  static const int kReg3[4] = {0x70, 0x40, 0x20, 0x10};
  static const int kFrontEnd[4] = {3, 3, 4, 5};
  // Channels outside 0 to 3 fall back to channel 0.
  const int channel = imgChannel >= 0 && imgChannel <= 3 ? imgChannel : 0;
  // Only gray and line art (1 and 2) scan a single channel; colour and line-sequential colour take
  // all three bits, 7. For example, gray on channel 1 gives channelBits 4 and front-end code 3.
  const bool oneChannel = colourMode > 0;
  b.channelBits = oneChannel ? kBits[channel] : 7;
  b.frontEndCode = oneChannel ? kFrontEnd[channel] : 0;
  // Switch 0 writes 0x80 in every mode; colour writes 0x70; gray, line art and line-sequential
  // colour take kReg3, and channel 0 also sets 0x04 in reg5.
  if (channelSwitch == 0) {
    b.reg3 = 0x80;
  } else if (colourMode == 0) {
    b.reg3 = 0x70;
  } else {
    b.reg3 = kReg3[channel];
    if (channel == 0) b.reg5 |= 0x04;
  }
  return true;
}

void FillLineTable(uint8_t* table, int size, int count, int slow, bool lineSequential, bool lineOrder,
                   int channelBits) {
  if (lineSequential) {
    // The kept lines take the colours in turn, however many steps lie
    // between them: a mask at half the motor's rate keeps every other entry.
    const uint8_t colours[3] = {uint8_t(lineOrder ? 1 : 4), 2, uint8_t(lineOrder ? 4 : 1)};
    int kept = 0;
    // A negative slow starts at 0; this branch stops before count, while the branch below also
    // colours entry count. e.g. marks 1 1 0 1 without lineOrder become 4 2 0 1.
    for (int i = std::max(slow, 0); i < std::min(count, size); ++i)
      if (table[i]) table[i] = colours[kept++ % 3];
  } else {
    for (int i = 0; i <= count && i < size; ++i)
      if (table[i]) table[i] = uint8_t(channelBits);
  }
  // Walks down from count + 4, or from the last entry, and turns zeros into 0x80 up to the first
  // marked entry; e.g. size 10, count 5 and marks at 0 to 3 turn entries 9 down to 4 into 0x80.
  for (int i = std::min(count + 4, size - 1); i >= 0 && table[i] == 0; --i) table[i] = kTableEnd;
}

int ReadWaitBytes(int waitNByte, int lineBytes) {
  if (waitNByte >= 0) return waitNByte;
  // A negative value counts lines, multiplied in 64 bits; e.g. -4 with 7650 bytes gives 30600, -10
  // gives 32768, and -1 with 1000 bytes gives 2048.
  return int(std::clamp(-int64_t(waitNByte) * lineBytes, int64_t(2048), int64_t(32768)));
}

int WaveWaitBytes(int waitNByte, int lineBytes) {
  // A non-negative value is taken as it is, with no floor; only a negative one counts lines with a
  // floor of 2048. Both are capped at 0x7000, i.e. 28672.
  const int64_t wait = waitNByte >= 0 ? waitNByte : std::max(-int64_t(waitNByte) * lineBytes, int64_t(2048));
  return int(std::min(wait, int64_t(0x7000)));
}

int ScanQualityFor(int quality, int resolution) {
  // Resolutions from 301 to 500 give 0 whatever the quality; only for the others does
  // IsDecodableQuality decide.
  if (resolution > 300 && resolution <= 500) return 0;
  return IsDecodableQuality(quality) ? quality : 0;
}

}  // namespace ScanTables
