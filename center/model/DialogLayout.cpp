/*
 * Computes control boxes for the main dialog's plain and skinned layouts from the boxes of its
 * frame lines and buttons.
 */
#include "DialogLayout.h"

#include <algorithm>

std::array<Box, kKeyCount> PlaceKeyButtons(const Box& leftLine, const Box& rightLine, const Box& bottomLine,
                                           int width, int height) {
  // The gaps around and between the buttons are equal. Lines at 10 and 430 with a button width of
  // 60 leave 60 pixels, so each of the seven gaps is 8 and the first button starts at 18.
  const int gap = std::max(0, (rightLine.left - kKeyCount * width - leftLine.right) / (kKeyCount + 1));
  const int top = std::max(0, (bottomLine.top - height) / 2);
  const int bottom = std::min(top + height, bottomLine.top);
  std::array<Box, kKeyCount> boxes;
  for (int i = 0; i < kKeyCount; ++i) {
    const int x = leftLine.right + (i + 1) * gap + i * width;
    boxes[i] = Box{x, top, x + width, bottom};
  }
  return boxes;
}

int RadioWidening(int checkMarkWidth, int textWidth1, int textWidth2, int radioWidth) {
  return std::max(0, checkMarkWidth + 7 + std::max(textWidth1, textWidth2) - radioWidth);
}

SkinnedSwitches PlaceSkinnedSwitches(const Box& group, const Box& help, bool fiveKeyEdition) {
  const Box inset{group.left + 4, group.top + 2, group.right - 4, group.bottom - 2};
  const int d = inset.bottom - help.top;
  // In the five-key edition the polling switch takes the whole height d. Otherwise the switch and
  // the settings button each get half of d less 4, placed 2 pixels apart.
  const int half = (d - 4) / 2;
  SkinnedSwitches s;
  s.pollingSwitch = Box{inset.left, help.top, inset.right, help.top + (fiveKeyEdition ? d : half)};
  s.settings = Box{inset.left, s.pollingSwitch.bottom + 2, inset.right, s.pollingSwitch.bottom + 2 + half};
  s.settingsVisible = !fiveKeyEdition;
  return s;
}
