/*
 * Picks the lamp colour per state: 3 blinks, 2 is yellow, any other state is red.
 */
#include "StatusLamp.h"

void StatusLamp::SetState(int state) {
  if (state == 3) {
    // phase_ starts at 1, so the first polling call shows green.
    colour_ = phase_ ? Rgb{0, 255, 0} : Rgb{0, 128, 128};
    phase_ = !phase_;
  } else if (state == 2) {
    colour_ = Rgb{255, 255, 0};
  } else {
    colour_ = Rgb{255, 0, 0};
  }
  state_ = state;
}

Box LampBox(const Box& pane) { return Box{pane.left + 4, pane.top + 2, pane.right - 4, pane.bottom - 2}; }
