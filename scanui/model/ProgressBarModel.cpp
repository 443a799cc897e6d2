/*
 * Holds the clamped percentage and which face is up; changing the face starts a slide that lasts
 * until SlideDone.
 */
#include "ProgressBarModel.h"

#include <algorithm>

void ProgressBarModel::SetPercent(int percent) { percent_ = std::clamp(percent, 0, 100); }

bool ProgressBarModel::ShowProgressFace() {
  if (!textFace_) return false;
  textFace_ = false;
  animate_ = true;
  return true;
}

bool ProgressBarModel::ShowTextFace() {
  if (textFace_) return false;
  textFace_ = true;
  animate_ = true;
  return true;
}

// Keeps 7 pixels clear at the end: a 107-wide bar at 50% ends at 50.
int ProgressBarModel::LineEnd(int barWidth) const { return percent_ == 0 ? 0 : (barWidth - 7) * percent_ / 100; }

std::vector<int> ProgressBarModel::SlideOffsets(int barHeight) const {
  std::vector<int> offsets;
  // For height 3, the text face gives -3, -2, -1 and the progress face gives 0, -1, -2.
  for (int row = 0; row < barHeight; ++row) offsets.push_back(textFace_ ? row - barHeight : -row);
  return offsets;
}
