/*
 * Delays the three planes of each line by different line counts so that planes captured on
 * different lines meet, then interleaves them into pixel order in place. Reset gives each plane a
 * ring of delay + 1 lines, and Startup fills its history from start-up lines. Realign then pushes
 * each line's planes into the newest slot, outputs the oldest slots, and shifts each ring down one
 * line. PlaneShift keeps a circular history of one part of each line and swaps each incoming part
 * with the one stored lines_ lines before.
 */
#include "ColourRealign.h"

#include <algorithm>
#include <cstring>
#include <new>

bool ColourRealign::Reset(Kind kind, bool lineOrder, int width, int delay) {
  kind_ = kind;
  width_ = width;
  delay_ = delay;
  const bool thirdLeads = kind == Kind::kB || !lineOrder;
  // A delay of 4 gives plane delays {8, 4, 0} when the third plane leads, and {0, 4, 8} otherwise.
  const int delays[3] = {thirdLeads ? 2 * delay : 0, delay, thirdLeads ? 0 : 2 * delay};
  try {
    for (int p = 0; p < 3; ++p) {
      rings_[p].delay = delays[p];
      rings_[p].lines.assign(size_t(delays[p] + 1) * size_t(width), 0);
    }
  } catch (const std::bad_alloc&) {
    // After a failed allocation every ring is emptied, not only the one that failed.
    Release();
    return false;
  }
  return true;
}

void ColourRealign::Release() {
  for (Ring& ring : rings_) std::vector<uint8_t>().swap(ring.lines);
}

// Each plane's history gets the plane of the last `delay` start-up lines.
void ColourRealign::Startup(const uint8_t* lines) {
  const size_t lineBytes = 3 * size_t(width_);
  for (int p = 0; p < 3; ++p) {
    Ring& ring = rings_[p];
    for (int i = 0; i < ring.delay; ++i) {
      const uint8_t* line = lines + size_t(2 * delay_ - ring.delay + i) * lineBytes;
      std::memcpy(ring.lines.data() + size_t(i) * width_, line + size_t(p) * width_, size_t(width_));
    }
  }
}

void ColourRealign::Push(Ring& ring, const uint8_t* plane) {
  // The newest plane goes in the last slot, and slot 0 holds the plane delay lines old.
  std::memcpy(ring.lines.data() + size_t(ring.delay) * width_, plane, size_t(width_));
}

void ColourRealign::Realign(uint8_t* lines, int count) {
  const size_t w = size_t(width_);
  // Kind kA swaps which planes are output first and third.
  const int order[3] = {kind_ == Kind::kA ? 2 : 0, 1, kind_ == Kind::kA ? 0 : 2};
  for (int k = 0; k < count; ++k) {
    uint8_t* line = lines + size_t(k) * 3 * w;
    for (int p = 0; p < 3; ++p) Push(rings_[p], line + size_t(p) * w);
    const uint8_t* first = rings_[order[0]].lines.data();
    const uint8_t* second = rings_[order[1]].lines.data();
    const uint8_t* third = rings_[order[2]].lines.data();
    for (size_t i = 0; i < w; ++i) {
      // The planar line is overwritten only after all three of its planes were pushed into the
      // rings.
      line[3 * i] = first[i];
      line[3 * i + 1] = second[i];
      line[3 * i + 2] = third[i];
    }
    for (Ring& ring : rings_)
      if (ring.delay) std::memmove(ring.lines.data(), ring.lines.data() + w, size_t(ring.delay) * w);
  }
}

bool PlaneShift::Reset(int dnLine, int width) {
  // A positive dnLine delays the last two planes (2 * width bytes from offset width), a negative
  // one delays only the first plane, and 0 allocates nothing, so Shift does nothing.
  lines_ = dnLine < 0 ? -dnLine : dnLine;
  offset_ = dnLine > 0 ? size_t(width) : 0;
  bytes_ = dnLine > 0 ? 2 * size_t(width) : size_t(width);
  lineBytes_ = 3 * size_t(width);
  stored_ = next_ = 0;
  try {
    history_.assign(size_t(lines_) * bytes_, 0);
  } catch (const std::bad_alloc&) {
    lines_ = 0;
    return false;
  }
  return true;
}

void PlaneShift::Shift(uint8_t* lines, int count) {
  if (lines_ == 0) return;
  for (int k = 0; k < count; ++k) {
    uint8_t* part = lines + size_t(k) * lineBytes_ + offset_;
    uint8_t* slot = history_.data() + size_t(next_) * bytes_;
    if (stored_ == lines_) {
      std::swap_ranges(part, part + bytes_, slot);
    } else {
      std::memcpy(slot, part, bytes_);
      ++stored_;
    }
    next_ = (next_ + 1) % lines_;
  }
}
