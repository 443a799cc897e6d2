#pragma once

#include <cstdint>

// What the bridge-mode wave tests downloaded last, so that a wave test with
// the same mode byte and resolution, while the scanner still flags its tables
// (register 25 bit 0), skips the download; SC_WaveTest also shadows the
// registers it sets so that it writes only the ones that change.
struct WaveTestMemory {
  int modeByte = 0;
  int resolution = 0;
  uint8_t register3 = 0xFF;
  uint8_t register5 = 0xFF;
  uint8_t quality = 0xFF;  // the ScanQuality code behind register 17
  uint16_t exposure[3] = {0x0100, 0x0100, 0x0100};  // feed registers 10 to 12
};

// SC_WaveTest's memory.
WaveTestMemory& TheWaveTestMemory();
// SC_WaveTestNS's own memory (mode byte and resolution only).
WaveTestMemory& TheWaveTestNSMemory();

// Notes tables that the device layer downloaded itself for the optical-key
// wave tests, so that SC_WaveTestNS need not download them again.
void NoteWaveTestNSTables(int modeByte, int resolution);
