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

}  // namespace PortWaits
