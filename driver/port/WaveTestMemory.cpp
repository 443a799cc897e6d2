/*
 * Holds one lazily built static memory for each wave test, and lets the device layer record tables
 * it downloaded itself.
 */
#include "WaveTestMemory.h"

WaveTestMemory& TheWaveTestMemory() {
  static WaveTestMemory memory;
  return memory;
}

WaveTestMemory& TheWaveTestNSMemory() {
  static WaveTestMemory memory;
  return memory;
}

void NoteWaveTestNSTables(int modeByte, int resolution) {
  TheWaveTestNSMemory().modeByte = modeByte;
  TheWaveTestNSMemory().resolution = resolution;
}
