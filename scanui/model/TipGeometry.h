// Size, place and unfolding of the tooltip window.
#pragma once

#include <vector>

#include "UiGeometry.h"

// The window rectangle for a text extent, shown below and right of the cursor.
UiRect TipRect(UiPoint cursor, int textWidth, int textHeight);
// The heights the tooltip is shown with while it unfolds, ending at full height.
std::vector<int> TipUnfoldHeights(int fullHeight);
