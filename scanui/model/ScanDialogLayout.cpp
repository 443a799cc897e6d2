/*
 * Pure geometry helpers. They derive rectangles from template frames and the screen size, and
 * place the resolution digits. The digit cells come units digit first, so cell i holds the 10^i
 * digit.
 */
#include "ScanDialogLayout.h"

namespace {

constexpr int kSpecialUnitsX = 52, kSpecialTop = 21, kSpecialBottom = 34;

}  // namespace

UiRect ButtonInFrame(const UiRect& frame) {
  return UiRect{frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
}

UiRect PreviewInFrame(const UiRect& frame) { return UiRect{frame.left, frame.top, frame.right - 2, frame.bottom - 2}; }

UiRect CentredWindow(int width, int height, int screenWidth, int screenHeight) {
  // Integer division rounds down, and a window wider than the screen gets a negative left edge.
  // For example, 640 wide on a 1024 screen gives left 192.
  const int left = (screenWidth - width) / 2, top = (screenHeight - height) / 2;
  return UiRect{left, top, left + width, top + height};
}

int ResolutionDigitCount(int maxResolution) { return maxResolution > 9999 ? 5 : 4; }

std::vector<UiRect> ResolutionDigitPlaces(bool specialEdition, int digits, const UiRect& area, int digitWidth) {
  std::vector<UiRect> places;
  if (digits <= 0) return places;
  if (specialEdition) {
    const int width = digits == 4 ? 7 : 6;
    for (int i = 0; i < digits; ++i) {
      // The cells are 7 wide for four digits and 6 wide for five, stepping left by width + 1 from
      // x 52. Four digits give lefts 52, 44, 36 and 28.
      const int left = kSpecialUnitsX - i * (width + 1);
      places.push_back(UiRect{left, kSpecialTop, left + width, kSpecialBottom});
    }
    return places;
  }
  // The gap is spread evenly. Area width 100 with four digits 10 wide gives step (100-40)/3+10 =
  // 30, so the last digit's left edge meets area.left. A single digit gets step 0.
  const int step = digits > 1 ? (area.Width() - digits * digitWidth) / (digits - 1) + digitWidth : 0;
  for (int i = 0; i < digits; ++i) {
    const int right = area.right - i * step;
    places.push_back(UiRect{right - digitWidth, area.top, right, area.bottom});
  }
  return places;
}
