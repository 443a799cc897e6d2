// The millisecond tick count that the driver's busy waits run on. A test can
// hand the device classes a clock of its own and so run long time-outs at once.
#pragma once

#include <cstdint>

class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual uint32_t Now() = 0;
  // Lets ms milliseconds pass; this form waits on Now.
  virtual void Pause(uint32_t ms);
};

// The system's tick count (GetTickCount).
TickClock& SystemTicks();
