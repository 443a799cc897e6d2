// Checks a library's text ring from outside: each call of a text export
// copies its text right behind the previous copy, earlier copies stay intact
// until the ring starts over, and it starts over exactly when a copy needs
// the remaining free bytes or more.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

using TextCall = std::function<const char*()>;

struct TextRingResult {
  bool wrapped = false;        // the ring started over during the check
  bool exactFitWrapped = false;  // ...for a copy needing exactly the free bytes
};

// calls: exports returning fixed texts, all copying into the same ring of
// ringSize bytes. The ring's state on entry does not matter.
TextRingResult CheckTextRing(size_t ringSize, const std::vector<TextCall>& calls);
