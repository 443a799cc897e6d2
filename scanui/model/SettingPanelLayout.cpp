/*
 * Computes rectangles for the settings panel's step buttons and displays, and the left edges the
 * scan dialog passes through as it slides. Both step-button layouts go through AddRow, which
 * places the last digits ids of a five-id row from left to right at equal widths.
 */
#include "SettingPanelLayout.h"

namespace {

// Ids of a row from the left; +-10000 only with 5 digits.
const int kUpperRow[] = {3018, 3013, 3012, 3011, 3010};
const int kLowerRow[] = {3019, 3017, 3016, 3015, 3014};

void AddRow(std::vector<StepPlace>& places, const int* row, int digits, int left, int width, int gap, int top,
            int bottom) {
  // With 4 digits the row skips its first id, 3018 or 3019, the plus-or-minus-10000 buttons.
  const int* first = row + (5 - digits);
  for (int i = 0; i < digits; ++i) {
    const int x = left + i * (width + gap);
    places.push_back(StepPlace{first[i], UiRect{x, top, x + width, bottom}});
  }
}

}  // namespace

std::vector<StepPlace> SettingPanelLayout::StandardStepButtons(const UiRect& area, int digits) {
  std::vector<StepPlace> places;
  // The area is shared among the digits with 1-pixel gaps. Example: 100 pixels and 4 digits give
  // (100 - 3) / 4 = 24.
  const int width = (area.Width() - digits + 1) / digits;
  AddRow(places, kUpperRow, digits, area.left, width, 1, area.top, area.top + 10);
  AddRow(places, kLowerRow, digits, area.left, width, 1, area.bottom - 10, area.bottom);
  return places;
}

std::vector<StepPlace> SettingPanelLayout::SkinnedStepButtons(const std::function<UiRect(int id)>& skinPlace,
                                                              int digits) {
  std::vector<StepPlace> places;
  if (digits == 4) {
    // With 4 digits the skin's own places for ids 3010 to 3017 are used unchanged.
    for (int id = 3010; id <= 3017; ++id) places.push_back(StepPlace{id, skinPlace(id)});
    return places;
  }
  for (const int* row : {kUpperRow, kLowerRow}) {
    // row[1] and row[4] are the outermost of the skin's four buttons, and five buttons share that
    // span with 2-pixel gaps. Example: a span from 0 to 98 gives (98 - 10 + 2) / 5 = 18.
    const UiRect first = skinPlace(row[1]), last = skinPlace(row[4]);
    const int width = (last.right - first.left - 2 * digits + 2) / digits;
    AddRow(places, row, digits, first.left, width, 2, first.top, first.bottom);
  }
  return places;
}

UiRect SettingPanelLayout::DigitPlace(const UiRect& control) {
  // Example: a control 40 pixels high puts the display's top 7 pixels down.
  const int top = control.top + (control.Height() - 26) / 2;
  return UiRect{control.left, top, control.right, top + 24};
}

UiRect SettingPanelLayout::InfoPlace(bool specialEdition) {
  return specialEdition ? UiRect{14, 204, 129, 221} : UiRect{33, 110, 148, 127};
}

UiRect SettingPanelLayout::GammaPlace(bool specialEdition) {
  return specialEdition ? UiRect{24, 113, 116, 202} : UiRect{45, 21, 135, 109};
}

std::vector<int> SettingPanelLayout::DialogMoves(int screenWidth, int dialogLeft, int dialogWidth, int panelWidth) {
  std::vector<int> lefts;
  const int distance = dialogLeft - (screenWidth - dialogWidth - panelWidth) / 2;
  // Example: screen 1024, dialog 500 wide at left 400, panel 300. The target is (1024 - 800) / 2 =
  // 112, so the distance is 288 and the lefts run 400, 390, and so on down to 120. A distance of
  // zero or less gives no moves.
  for (int step = 0; step < distance; step += 10) lefts.push_back(dialogLeft - step);
  return lefts;
}
