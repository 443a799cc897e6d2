/*
 * Lays out the digit cells from the display's right edge leftward, and chooses each cell's
 * picture. Leading zeros are blanked, and a minus sign can take the leftmost cell.
 */
#include "DigitLayout.h"

#include <cstdint>
#include <cstdlib>

int DigitCellWidth(int digits) { return digits == 4 ? 13 : 11; }

std::vector<UiRect> DigitCells(int left, int right, int digits) {
  std::vector<UiRect> cells;
  if (digits <= 0) return cells;
  const int cellWidth = DigitCellWidth(digits);
  // The space left after the cells is shared equally between the gaps. Example: 3 cells of 11
  // between 0 and 53 leave 20, so each gap is 10; any remainder from the division stays at the
  // left.
  const int spacing = digits > 1 ? (right - left - digits * cellWidth) / (digits - 1) : 0;
  for (int i = 0; i < digits; ++i) {
    // Cell 0 ends at right, and each later cell sits one gap and one cell further left; in the
    // example above the cells start at 42, 21 and 0.
    const int cellLeft = right - i * (spacing + cellWidth) - cellWidth;
    cells.push_back(UiRect{cellLeft, 0, cellLeft + cellWidth, 24});
  }
  return cells;
}

std::vector<int> DigitPictures(int value, int digits) {
  std::vector<int> pictures(digits > 0 ? digits : 0, kEmptyCell);
  if (digits <= 0) return pictures;
  // With a single cell there is no room for a minus, so only the magnitude is shown.
  const bool negative = value < 0 && digits > 1;
  const int digitCells = negative ? digits - 1 : digits;
  // The value is widened before llabs so that the most negative int still has a magnitude.
  int64_t rest = std::llabs(static_cast<int64_t>(value));
  // Digits beyond the available cells are dropped: 1234 in 3 cells shows 234.
  for (int i = 0; i < digitCells; ++i, rest /= 10) pictures[i] = static_cast<int>(rest % 10);
  // The loop stops at cell 1 so the units digit always shows, even for 0. Example: -5 in 3 cells
  // goes from [5, 0, empty] to [5, empty, minus].
  for (int i = digitCells - 1; i > 0 && pictures[i] == 0; --i) pictures[i] = kEmptyCell;
  if (negative) pictures[digits - 1] = kMinusPicture;
  return pictures;
}
