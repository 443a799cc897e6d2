/*
 * Turns the two sequences into two 40-bit patterns once, then keeps the last 40 clocked bits and
 * reports which pattern, if any, they equal.
 */
#include "WakeUpDetector.h"

#include "DeviceContract.h"

namespace {
constexpr uint64_t kMask = (uint64_t{1} << WakeUpDetector::kBits) - 1;
}

WakeUpDetector::WakeUpDetector(const uint8_t* first, const uint8_t* second)
    : normal_(Pattern(first, second, false)), alternate_(Pattern(first, second, true)) {}

uint64_t WakeUpDetector::Pattern(const uint8_t* first, const uint8_t* second, bool alternate) {
  uint64_t bits = 0;
  for (int i = 0; i < 20; ++i) {
    const uint8_t byte = i < 10 ? first[i] : second[i - 10];
    bool bit = byte != 0;
    if (alternate && i >= DeviceContract::kAlternateFirstByte && i < 10) bit = !bit;
    // Any nonzero byte gives the bits 11 and a zero byte gives 00, so 20 bytes fill exactly kBits.
    bits = (bits << 2) | (bit ? 3u : 0u);
  }
  return bits;
}

WakeUpDetector::Match WakeUpDetector::Clock(bool bit) {
  history_ = ((history_ << 1) | (bit ? 1u : 0u)) & kMask;
  // History starts at zero, so counting pulses keeps a pattern that opens with zero bytes from
  // matching before 40 bits arrive.
  if (clocked_ < kBits) ++clocked_;
  if (clocked_ < kBits) return Match::kNone;
  if (history_ == normal_) return Match::kNormal;
  if (history_ == alternate_) return Match::kAlternate;
  return Match::kNone;
}
