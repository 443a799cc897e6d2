// Where the main dialog's controls go in its two layouts.
#pragma once

#include <array>

#include "CenterGeometry.h"
#include "DefaultKey.h"

// Plain layout: the six key buttons of picture size width x height in a row
// between the left (1054) and right (1055) frame lines, centred above the
// top of the bottom line (1056). The gap never goes below 0.
std::array<Box, kKeyCount> PlaceKeyButtons(const Box& leftLine, const Box& rightLine, const Box& bottomLine,
                                           int width, int height);

// Plain layout: how much the polling radios must widen to show the wider of
// their two texts beside the check mark (0 when they are wide enough).
int RadioWidening(int checkMarkWidth, int textWidth1, int textWidth2, int radioWidth);

// Skinned layout: the polling switch (1002) and settings button (1014) in
// the group frame (1050), from the top of the help button (1049).
struct SkinnedSwitches {
  Box pollingSwitch, settings;
  bool settingsVisible = true;
};
SkinnedSwitches PlaceSkinnedSwitches(const Box& group, const Box& help, bool fiveKeyEdition);
