// The cells of the digit display and the picture each cell shows.
#pragma once

#include <vector>

#include "UiGeometry.h"

// Picture indices: 0-9 the digits, kMinusPicture the minus sign.
constexpr int kMinusPicture = 10;
constexpr int kEmptyCell = -1;
// The cell an exposure's colour mark is drawn into (an exposure has at most 3 digits).
constexpr int kColourMarkCell = 3;

int DigitCellWidth(int digits);

// Cell i (0 the units, counted leftward) of a display between left and right.
std::vector<UiRect> DigitCells(int left, int right, int digits);

// The picture of each cell for the value: leading zeros stay empty, the units
// digit always shows, a negative value has the minus in the leftmost cell.
std::vector<int> DigitPictures(int value, int digits);
