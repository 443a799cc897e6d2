// The lamp of the status bar's last pane: its colour by polling state, state
// 3 blinking between green and dark cyan on each call.
#pragma once

#include "CenterGeometry.h"

class StatusLamp {
 public:
  void SetState(int state);
  Rgb Colour() const { return colour_; }
  int State() const { return state_; }
  // The pane's bitmap in picture mode: 172 while polling, else 173.
  int PictureId() const { return state_ == 3 ? 172 : 173; }

 private:
  int phase_ = 1;
  Rgb colour_{128, 255, 0};
  int state_ = -1;
};

// The lamp's rectangle in a pane: inset by 4 horizontally and 2 vertically.
Box LampBox(const Box& pane);
