// What a key button draws: which picture and where, by its mode and whether
// it is pressed (selected).
#pragma once

#include "CenterGeometry.h"

struct KeyButtonFace {
  enum Picture { kNone, kPicture1, kPicture2, kPicture3, kPicture4 };
  Picture picture = kNone;     // picture mode: 1 or 2; icon mode: the background, 3, 4 or none
  Box whole;                   // the background's rectangle
  Box content;                 // the picture (picture mode) or the 32 x 32 icon (icon mode)
};

struct KeyButtonLook {
  bool iconMode = false;
  bool framed = false;
  bool hasPicture2 = false, hasPicture3 = false, hasPicture4 = false;
  int pressOffset = 1;
};

KeyButtonFace ChooseKeyButtonFace(const KeyButtonLook& look, int width, int height, bool selected);
