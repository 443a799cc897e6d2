// Where the settings panel puts its step buttons and displays, and how the
// scan dialog makes room for it on the screen.
#pragma once

#include <functional>
#include <vector>

#include "UiGeometry.h"

struct StepPlace {
  int id;
  UiRect rect;
};

class SettingPanelLayout {
 public:
  // Standard layout: an upper row of plus and a lower row of minus buttons,
  // 10 pixels high and 1 apart, inside the rectangle of the digit control.
  static std::vector<StepPlace> StandardStepButtons(const UiRect& area, int digits);
  // Skinned layout: the skin's places; with 5 digits each row is spread over
  // the span of the skin's four buttons.
  static std::vector<StepPlace> SkinnedStepButtons(const std::function<UiRect(int id)>& skinPlace, int digits);
  // The digit display inside the digit control: 24 pixels high, centred.
  static UiRect DigitPlace(const UiRect& control);
  static UiRect InfoPlace(bool specialEdition);
  static UiRect GammaPlace(bool specialEdition);
  // The scan dialog's left edges while it moves left in steps of 10 pixels
  // towards the place where it and the panel stand centred on the screen.
  static std::vector<int> DialogMoves(int screenWidth, int dialogLeft, int dialogWidth, int panelWidth);
};
