#include "TickClock.h"

#include <windows.h>

namespace {

class SystemTickClock : public TickClock {
 public:
  uint32_t Now() override { return GetTickCount(); }
  // The system's sleep gives the processor to others meanwhile.
  void Pause(uint32_t ms) override { Sleep(ms); }
};

}  // namespace

void TickClock::Pause(uint32_t ms) {
  const uint32_t start = Now();
  while (Now() - start < ms) {
  }
}

TickClock& SystemTicks() {
  static SystemTickClock clock;
  return clock;
}
