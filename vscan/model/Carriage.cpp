/*
 * Moves and places the carriage in ticks, always clamped between the two walls, and turns ticks
 * back into optical lines.
 */
#include "Carriage.h"

#include <algorithm>

int64_t Carriage::Move(int64_t ticks) {
  if (locked_) return 0;
  const int64_t before = ticks_;
  ticks_ = std::clamp(ticks_ + ticks, LineTicks(travel_.frontWall), LineTicks(travel_.rearWall));
  return ticks_ - before;
}

void Carriage::PlaceAtLine(int line) {
  ticks_ = std::clamp(LineTicks(line), LineTicks(travel_.frontWall), LineTicks(travel_.rearWall));
}

int Carriage::Line() const {
  const int64_t scaled = ticks_ * travel_.opticalDpi;
  // Floor division: at 600 dpi, -1 tick gives line -1, not 0.
  return int(scaled >= 0 ? scaled / kTicksPerInch : -((-scaled + kTicksPerInch - 1) / kTicksPerInch));
}
