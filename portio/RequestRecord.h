#pragma once

#include <array>
#include <cstdint>

#include "BufferAddress.h"

// A request record being built: little-endian fields back to back, in the
// widths the device expects. The widening forms take only the argument's low
// byte or word, zero- or sign-extended to 4 bytes.
class RequestRecord {
 public:
  static constexpr uint32_t kMaxSize = 68;

  RequestRecord& Dword(uint32_t v) { return Put(v, 4); }
  RequestRecord& Word(uint32_t v) { return Put(v, 2); }
  RequestRecord& Byte(uint32_t v) { return Put(v, 1); }
  RequestRecord& DwordOfByte(uint32_t v) { return Dword(v & 0xFF); }
  RequestRecord& DwordOfWord(uint32_t v) { return Dword(v & 0xFFFF); }
  RequestRecord& DwordOfShort(uint32_t v) { return Dword(static_cast<uint32_t>(static_cast<int16_t>(v))); }
  RequestRecord& Address(const void* p) { return Dword(BufferAddress::Field(p)); }
  RequestRecord& Address(uintptr_t p) { return Address(reinterpret_cast<const void*>(p)); }

  const uint8_t* Data() const { return bytes_.data(); }
  uint32_t Size() const { return size_; }

 private:
  RequestRecord& Put(uint32_t v, uint32_t width) {
    for (uint32_t i = 0; i < width && size_ < kMaxSize; ++i) bytes_[size_++] = static_cast<uint8_t>(v >> (8 * i));
    return *this;
  }

  std::array<uint8_t, kMaxSize> bytes_{};
  uint32_t size_ = 0;
};
