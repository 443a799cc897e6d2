// A fixed area of text copies handed out one after the other: each copy stays
// valid until later copies have used up the rest of the area. The resource
// libraries return their texts from such rings, so callers get a plain char
// pointer without owning memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

template <size_t Size>
class StringRing {
 public:
  // Copies the text with its terminating zero and returns the copy. A copy
  // that needs the whole remaining space or more starts over at the area's
  // start. A text longer than the area is cut to Size - 1 characters.
  const char* Copy(std::string_view text) {
    const size_t length = std::min(text.size(), Size - 1);
    const size_t needed = length + 1;
    if (needed >= free_) {
      position_ = 0;
      free_ = Size;
    }
    char* copy = area_.data() + position_;
    std::memcpy(copy, text.data(), length);
    copy[length] = '\0';
    position_ += needed;
    free_ -= needed;
    return copy;
  }

 private:
  std::array<char, Size> area_{};
  size_t position_ = 0;
  size_t free_ = Size;
};
