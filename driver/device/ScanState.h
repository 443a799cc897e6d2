// The state of a running scan and of the optical-key wave tests, kept in the
// scanner object.
#pragma once

#include "ColourRealign.h"

#include <cstdint>
#include <vector>

struct ScanState {
  int32_t fullStep = 0;
  int32_t forward = 0;
  int32_t mirrored = 0;
  int16_t colourDelay = 0;
  int16_t bitsPerPixel = 0;
  int16_t xDpi = 0, motorDpi = 0;
  int16_t xScanDpi = 0, yScanDpi = 0;
  int32_t xStart = 0, yStart = 0, yEnd = 0;
  int32_t rawLines = 0, lines = 0, width = 0;
  int32_t lineBytes = 0, stride = 0, linesDone = 0;
  bool started = false;      // the first block started the scan
  bool startupDone = false;  // the realignment's start-up lines are in
  int32_t startupLines = 0;  // ... of which so many were read so far
  bool portHeld = false;     // from the start to StopScan
  bool failed = false;       // a block failed and ended the scan
  // The bytes of a line that a read cut short: the next read of the same
  // scan delivers them first.
  std::vector<uint8_t> cutLine;
  // Software colour realignment (the scan buffer) and the plane shift.
  bool realign = false;
  ColourRealign rings;
  std::vector<uint8_t> startup;
  PlaneShift shift;
};

// The optical keys' wave-test state (9820 class).
struct WaveKeyState {
  int16_t waveDpi = 0;
  int16_t keyPixels = 0;
  int16_t keyStep = 0;
  int16_t keyStart[6] = {};
  std::vector<uint8_t> keyTable;  // OpticalWPixel bytes while it exists
};
