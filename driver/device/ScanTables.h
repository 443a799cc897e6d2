// The scanning path's table arithmetic, free of the port: resolution choice,
// line-sequential colour, the scan window, the start-command bytes, the line
// table's channel bits and the waits of the image reads.
#pragma once

#include <cstdint>

struct ScannerCaps;
struct ScanParamBlock;

namespace ScanTables {

// The first entry e of a falling list ended by 0 (at most ten entries) whose
// next entry is 0, or for which dpi >= (e + next) / 2. 0 for an empty list.
int PickResolution(const int16_t* list, int dpi);

struct Resolutions {
  int xDpi = 0, motorDpi = 0;      // optical and motor resolutions chosen
  int xScanDpi = 0, yScanDpi = 0;  // the image's
  bool fullStep = false;
};
Resolutions ChooseResolution(const ScannerCaps& caps, bool hwScaling, int dpi);

// The raised image resolution of a line-sequential colour scan, by
// RGBLineDiff and the motor resolution; 0 when the scan stays colour.
int LineSequentialDpi(int rgbLineDiff, int motorDpi, int yScanDpi);

// The scan window in optical pixels and motor lines.
struct Window {
  int x0 = 0, x1 = 0;       // optical pixels, within the glass
  int xStart = 0;           // x0 at the chosen resolution
  int width = 0;            // pixels at the chosen resolution
  int yStart = 0, yEnd = 0; // motor lines
  int lines = 0;
};
// False for a window that keeps no pixel or no line once clamped to the
// glass and, upwards, to the home position above it (also for reversed edges
// and resolutions of 0).
bool ComputeWindow(const ScannerCaps& caps, const ScanParamBlock& block, int xDpi, int motorDpi,
                   bool lineSequential, Window& window);

// Bytes of the start command for a scan mode (-1 line-sequential colour,
// 0 colour, 1 gray, 2 line art); false for any other mode.
struct StartBytes {
  int reg3 = 0;      // channel bits
  int reg4 = 0;      // mode byte
  int reg5 = 0;      // motor byte (before hwPga)
  int channelBits = 0;  // line-table bits of a line
  int frontEndCode = 0;
};
bool ChooseStartBytes(int colourMode, int imgChannel, int channelSwitch, int motorSwitch, int startOption,
                      bool forward, bool fullStep, StartBytes& bytes);

// Turns the 0/1 line mask of `size` entries into channel bits. Line
// -sequential colour: the marked entries from slow on take red, green, blue
// in turn (blue first with lineOrder); other modes: every marked entry up to count
// takes channelBits. Zero entries from count + 4 down to the last line
// become 0x80. count is the table count handed to the scan.
void FillLineTable(uint8_t* table, int size, int count, int slow, bool lineSequential, bool lineOrder,
                   int channelBits);

// Bytes an image read waits for: waitNByte when >= 0, else -waitNByte line
// bytes within 2048 ... 32768.
int ReadWaitBytes(int waitNByte, int lineBytes);
// The wave tests' wait: as above but at least 2048 and at most 0x7000 in both cases.
int WaveWaitBytes(int waitNByte, int lineBytes);

// The quality code that reaches the scanner and the decoder: 0 (raw) for
// resolutions above 300 and up to 500 dpi and for codes the decoder has no
// level for.
int ScanQualityFor(int quality, int resolution);

}  // namespace ScanTables
