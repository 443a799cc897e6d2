// Where the scan dialog puts its window and child windows, and the places of
// the skinned look's resolution digits.
#pragma once

#include <vector>

#include "UiGeometry.h"

// A button over its template frame: the frame shrunk by 2 on every side.
UiRect ButtonInFrame(const UiRect& frame);
// The preview over its frame: right and bottom edges moved in by 2.
UiRect PreviewInFrame(const UiRect& frame);
// The window of the given size in the middle of the screen.
UiRect CentredWindow(int width, int height, int screenWidth, int screenHeight);

// 5 digits when the scanner's largest resolution has five, else 4.
int ResolutionDigitCount(int maxResolution);

// The digit cells, the units digit first: the special edition's fixed places,
// or shared evenly over the rectangle of control 2025 with the units digit at
// its right edge.
std::vector<UiRect> ResolutionDigitPlaces(bool specialEdition, int digits, const UiRect& area, int digitWidth);
