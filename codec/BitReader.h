#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

// Reads the compressed stream most significant bit first, bytes in the order
// received. Input arrives through the refill callback into the input area
// whenever more bits are needed; bytes are never invented, so a group of one
// to three bytes at the end of a delivery simply waits for the rest.
class BitReader {
 public:
  // (address, length, wait) -> bytes written at address; <= 0 means nothing arrived.
  using Refill = std::function<int(uint8_t* address, int length, uint32_t wait)>;

  void Attach(uint8_t* area, int size, Refill refill);
  void Reset(int refillSize);
  void SetWait(uint32_t wait) { wait_ = wait; }

  // The reader's position as plain values, for hot loops that keep it in
  // registers. It loads 8 bytes at a time while that many remain before `end`;
  // Restore hands it back.
  struct Cursor {
    uint64_t acc;
    int count;
    const uint8_t* next;
    const uint8_t* end;

    // Tops the accumulator up to at least `needed` (<= 56) bits; false when
    // that would need the slow path.
    bool Top(int needed) {
      if (count >= needed) return true;
      if (end - next < 8) return false;
      uint64_t word;
      std::memcpy(&word, next, sizeof word);
      acc |= __builtin_bswap64(word) >> count;
      next += (63 - count) >> 3;
      count |= 56;
      return true;
    }
    void Skip(int n) {
      acc <<= n;
      count -= n;
    }
  };
  Cursor Save() const { return {acc_, count_, area_ + pos_, area_ + end_}; }
  void Restore(const Cursor& cursor) {
    acc_ = cursor.acc;
    count_ = cursor.count;
    pos_ = static_cast<int>(cursor.next - area_);
  }

  // Makes at least `needed` (<= 56) bits available when the stream has them;
  // returns the bits available, fewer than needed only when the refill ran dry.
  int Fill(int needed) {
    if (count_ >= needed) return count_;
    Cursor cursor = Save();
    if (cursor.Top(needed)) {
      Restore(cursor);
      return count_;
    }
    return FillSlow(needed);
  }
  // The available bits, left-aligned; bits below the count are zero or later stream bits.
  uint64_t Peek() const { return acc_; }
  void Skip(int n) {
    acc_ <<= n;
    count_ -= n;
  }
  // The next n (0 to 32) bits, or 0x7FFFFFFF when the stream ends before them.
  uint32_t GetBits(int n);

  // Bits consumed since Reset.
  uint64_t Position() const { return (consumedBase_ + pos_) * 8 - count_; }
  // Marks the start of a line; Rewind returns to the last mark.
  void Mark() { mark_ = Position(); }
  void Rewind() { Seek(mark_); }

 private:
  int FillSlow(int needed);
  bool ReceiveMore();
  void Seek(uint64_t bit);

  uint8_t* area_ = nullptr;
  int size_ = 0;
  Refill refill_;
  int refillSize_ = 0;
  uint32_t wait_ = 0;

  uint64_t acc_ = 0;
  int count_ = 0;
  int pos_ = 0;             // next byte to load into the accumulator
  int end_ = 0;             // end of the received bytes
  uint64_t consumedBase_ = 0;  // stream offset of the area's first byte
  uint64_t mark_ = 0;
};
