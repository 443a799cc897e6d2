/*
 * Builds the table that decodes each 9-bit window of a coded segment in one lookup. MakeEntry
 * walks the window code by code, stores the values of whole codes and the bits they take, and
 * turns a first code too long for the window into an escape.
 */
#include "CodeTable.h"

namespace {

int WindowBit(uint32_t window, int index) { return (window >> (CodeTable::kWindowBits - 1 - index)) & 1; }

}  // namespace

void CodeTable::Build() {
  for (uint32_t window = 0; window < kWindows; ++window) entries_[window] = MakeEntry(window);
}

CodeEntry CodeTable::MakeEntry(uint32_t window) {
  CodeEntry entry{};
  int at = 0;
  while (at < kWindowBits) {
    if (WindowBit(window, at)) {  // a single 1 bit is the value 0
      entry.values[entry.count++] = 0;
      ++at;
      continue;
    }
    // A code starting in the last two bits has no room for its third bit and waits for the next
    // window.
    if (at + 2 >= kWindowBits) break;
    const int negative = WindowBit(window, at + 1);
    int zeros = 0;
    while (zeros < kMaxZeros && at + 2 + zeros < kWindowBits && !WindowBit(window, at + 2 + zeros)) ++zeros;
    const int length = 2 * zeros + 3;
    // Example: 0 0 0000 1xx has four zeros and so an 11-bit code; it escapes with 6 bits consumed
    // and a 5-bit magnitude to follow.
    if (at + length > kWindowBits) {
      if (at == 0) {  // the first code does not fit: escape, the magnitude follows the window
        entry.bits = static_cast<uint8_t>(2 + zeros);
        entry.zeros = static_cast<uint8_t>(zeros);
        entry.negative = static_cast<uint8_t>(negative);
        return entry;
      }
      break;
    }
    int magnitude = 0;
    for (int i = 0; i <= zeros; ++i) magnitude = magnitude * 2 + WindowBit(window, at + 2 + zeros + i);
    entry.values[entry.count++] = static_cast<int16_t>(negative ? -magnitude : magnitude);
    at += length;
  }
  entry.bits = static_cast<uint8_t>(at);
  return entry;
}
