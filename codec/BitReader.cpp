#include "BitReader.h"

#include <algorithm>

void BitReader::Attach(uint8_t* area, int size, Refill refill) {
  area_ = area;
  size_ = size;
  refill_ = std::move(refill);
}

void BitReader::Reset(int refillSize) {
  refillSize_ = refillSize;
  acc_ = 0;
  count_ = 0;
  pos_ = 0;
  end_ = 0;
  consumedBase_ = 0;
  mark_ = 0;
}

uint32_t BitReader::GetBits(int n) {
  if (n == 0) return 0;
  if (Fill(n) < n) return 0x7FFFFFFF;
  const uint32_t value = static_cast<uint32_t>(acc_ >> (64 - n));
  Skip(n);
  return value;
}

int BitReader::FillSlow(int needed) {
  for (;;) {
    while (count_ <= 55 && pos_ < end_) {  // the count stays below 64
      acc_ |= static_cast<uint64_t>(area_[pos_++]) << (56 - count_);
      count_ += 8;
    }
    if (count_ >= needed || !ReceiveMore()) return count_;
  }
}

// Asks the refill for more bytes, first moving the bytes from the last mark on
// to the start of the area when the rest of the area is too small.
bool BitReader::ReceiveMore() {
  if (!refill_ || !area_) return false;
  if (size_ - end_ < refillSize_) {
    const uint64_t markByte = mark_ / 8;
    const int keep = static_cast<int>(std::min<uint64_t>(markByte - consumedBase_, static_cast<uint64_t>(pos_)));
    std::memmove(area_, area_ + keep, static_cast<size_t>(end_ - keep));
    pos_ -= keep;
    end_ -= keep;
    consumedBase_ += static_cast<uint64_t>(keep);
  }
  const int length = std::min(refillSize_, size_ - end_) & ~3;
  if (length <= 0) return false;
  const int delivered = refill_(area_ + end_, length, wait_);
  if (delivered <= 0) return false;
  end_ += std::min(delivered, length);
  return true;
}

void BitReader::Seek(uint64_t bit) {
  pos_ = static_cast<int>(bit / 8 - consumedBase_);
  acc_ = 0;
  count_ = 0;
  const int skip = static_cast<int>(bit % 8);
  if (skip && Fill(skip) >= skip) Skip(skip);
}
