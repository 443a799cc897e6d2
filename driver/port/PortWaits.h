#pragma once

#include <cstdint>

// Waits of the port commands and the port protocol: busy loops on the
// millisecond tick count (the driver never sleeps).
namespace PortWaits {

uint32_t Now();
// Spins until ms milliseconds have passed.
void Spin(uint32_t ms);
// Waits for the tick count to advance by at least 1, then returns the tick
// count plus ms: a deadline that does not lose part of a tick.
uint32_t AlignedDeadline(uint32_t ms);
// Whether the tick count has passed a deadline (wrap-safe).
bool Passed(uint32_t deadline);

// Asks `done` until it answers true or the deadline has passed. The time is
// taken before each question, so the scanner is always asked once more after
// the deadline: on a loaded machine one register read may outlast a whole
// wait, and an answer that arrives late is still an answer.
template <typename Done>
bool PollUntil(uint32_t deadline, Done done) {
  for (;;) {
    const bool late = Passed(deadline);
    if (done()) return true;
    if (late) return false;
  }
}

}  // namespace PortWaits
