// The rectangles the scan progress window shows while it zooms open over the
// preview or closed again.
#pragma once

#include <vector>

#include "UiGeometry.h"

// One rectangle a step; no step for a count of 0 or less.
std::vector<UiRect> ZoomSteps(int clientWidth, int clientHeight, int steps, bool closing);
