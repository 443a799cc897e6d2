#include "TickClock.h"

#include <windows.h>

namespace {

class SystemTickClock : public TickClock {
 public:
  uint32_t Now() override { return GetTickCount(); }
};

}  // namespace

TickClock& SystemTicks() {
  static SystemTickClock clock;
  return clock;
}
