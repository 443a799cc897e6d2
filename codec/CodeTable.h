#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What to do with each 9-bit window of a coded segment: the values of every
// code that lies wholly inside the window, or an escape for a first code that
// is longer than the window (a 0 bit, the sign and at least four zeros).
struct alignas(32) CodeEntry {
  static constexpr int kStoreSlots = 12;  // values are copied as one 24-byte block
  int16_t values[kStoreSlots];
  uint8_t count;  // values emitted, 0 for an escape
  uint8_t bits;   // bits consumed; for an escape the 0 bit, the sign and the zeros
  uint8_t zeros;  // escape: z, the magnitude then has z + 1 bits
  uint8_t negative;
};

static_assert(sizeof(CodeEntry) == 32, "entries are addressed by shifting the window");

class CodeTable {
 public:
  static constexpr int kWindowBits = 9;
  static constexpr int kWindows = 1 << kWindowBits;
  static constexpr int kMaxZeros = 7;  // |value| <= 255: longer zero runs are capped here
  static constexpr int kEntryShift = 5;  // log2 of sizeof(CodeEntry)

  void Build();
  const CodeEntry& operator[](uint32_t window) const { return entries_[window]; }
  // The entry of the window in the top 9 bits of `bits`, where bits holds the
  // window followed by kEntryShift further bits: saves scaling the index in
  // the decoding loop.
  const CodeEntry& AtOffset(uint64_t bits) const {
    const size_t offset = static_cast<size_t>(bits) & (static_cast<size_t>(kWindows - 1) << kEntryShift);
    return *reinterpret_cast<const CodeEntry*>(reinterpret_cast<const char*>(entries_.data()) + offset);
  }

 private:
  static CodeEntry MakeEntry(uint32_t window);

  std::array<CodeEntry, kWindows> entries_{};
};
