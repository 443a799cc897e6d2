#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CLineDecoder.h"

// A compressed stream served through the decoder's refill in chosen pieces:
// each call delivers at most the next chunk size (cycling through the list),
// or everything asked for when the list is empty.
class TestStream {
 public:
  explicit TestStream(std::vector<uint8_t> bytes = {}, std::vector<int> chunks = {})
      : bytes_(std::move(bytes)), chunks_(std::move(chunks)) {}

  // "0110 0100 1..." -> bytes, most significant bit first, the last byte filled with zeros.
  static std::vector<uint8_t> FromBits(const std::string& bits) {
    std::vector<uint8_t> out;
    int used = 0;
    for (char ch : bits) {
      if (ch != '0' && ch != '1') continue;
      if (used % 8 == 0) out.push_back(0);
      if (ch == '1') out.back() |= static_cast<uint8_t>(0x80 >> (used % 8));
      ++used;
    }
    return out;
  }

  CLineDecoder::RefillFn Refill() {
    return [this](uint8_t* address, int length, uint32_t wait) { return Deliver(address, length, wait); };
  }

  // Starts over with new bytes and fresh counters.
  void Reset(std::vector<uint8_t> bytes) { *this = TestStream(std::move(bytes), chunks_); }
  void Append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
  int Calls() const { return calls_; }
  size_t Delivered() const { return next_; }
  const std::vector<int>& Requests() const { return requests_; }
  uint32_t LastWait() const { return lastWait_; }

 private:
  int Deliver(uint8_t* address, int length, uint32_t wait) {
    ++calls_;
    requests_.push_back(length);
    lastWait_ = wait;
    size_t n = std::min(static_cast<size_t>(length), bytes_.size() - next_);
    if (!chunks_.empty()) n = std::min(n, static_cast<size_t>(chunks_[chunk_++ % chunks_.size()]));
    if (n) std::memcpy(address, bytes_.data() + next_, n);
    next_ += n;
    return static_cast<int>(n);
  }

  std::vector<uint8_t> bytes_;
  std::vector<int> chunks_;
  size_t next_ = 0;
  size_t chunk_ = 0;
  int calls_ = 0;
  std::vector<int> requests_;
  uint32_t lastWait_ = 0;
};
