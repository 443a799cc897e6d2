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

// Asks `done` until it answers true or `late` says the time is up. The time
// is taken before each question, so the scanner is always asked once more
// after the limit: on a loaded machine one register read may outlast a whole
// wait, and an answer that arrives late is still an answer.
template <typename Late, typename Done>
bool Poll(Late late, Done done) {
  for (;;) {
    const bool over = late();
    if (done()) return true;
    if (over) return false;
  }
}

// Poll until the tick count has passed `deadline`.
template <typename Done>
bool PollUntil(uint32_t deadline, Done done) {
  return Poll([deadline] { return Passed(deadline); }, done);
}

}  // namespace PortWaits
