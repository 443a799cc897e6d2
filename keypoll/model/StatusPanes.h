// The polling debug window's status bar: pane 0 stretches, panes 1 to 3 are
// as wide as their sizing texts of the string table.
#pragma once

#include "PollTexts.h"

#include <array>

struct StatusPane {
  bool stretch;
  int sizingTextId;  // 0 for the stretching pane
};

constexpr std::array<StatusPane, 4> kStatusPanes = {{
    {true, 0},
    {false, IDS_PANE1_SIZE},
    {false, IDS_PANE2_SIZE},
    {false, IDS_PANE3_SIZE},
}};
