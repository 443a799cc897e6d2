/*
 * Field records each nonzero wide address in a per-thread ring of 16 and returns its low 32 bits.
 * Buffer searches the ring from the newest entry for a matching low half, so 0x7FF612345678 gives
 * field 0x12345678 and back.
 */
#include "BufferAddress.h"

#include <array>
#include <cstddef>

namespace {

// More than the buffers of any one record (the wave test names four).
constexpr size_t kRemembered = 16;

struct RecentBuffers {
  std::array<uintptr_t, kRemembered> addresses{};
  size_t next = 0;
};

thread_local RecentBuffers t_recent;

constexpr bool kWideAddresses = sizeof(uintptr_t) > sizeof(uint32_t);

}  // namespace

namespace BufferAddress {

uint32_t Field(const void* buffer) {
  const auto address = reinterpret_cast<uintptr_t>(buffer);
  if (kWideAddresses && address) t_recent.addresses[t_recent.next++ % kRemembered] = address;
  return static_cast<uint32_t>(address);
}

uint8_t* Buffer(uint32_t field) {
  if (kWideAddresses && field) {
    for (size_t back = 1; back <= kRemembered; ++back) {
      // With next at 0, next - 1 wraps to the largest size_t, which modulo 16 is 15, the last
      // slot.
      const uintptr_t address = t_recent.addresses[(t_recent.next - back) % kRemembered];
      if (static_cast<uint32_t>(address) == field) return reinterpret_cast<uint8_t*>(address);
    }
  }
  // When nothing matches, or in a 32-bit build, the field is the address itself, and a field of 0
  // gives null.
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(field));
}

}  // namespace BufferAddress
