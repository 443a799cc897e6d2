// The two faces of the progress bar, its percentage and the slide between
// the faces.
#pragma once

#include <vector>

class ProgressBarModel {
 public:
  bool TextFace() const { return textFace_; }
  int Percent() const { return percent_; }
  bool Animating() const { return animate_; }

  void SetPercent(int percent);
  // Each returns whether the face changes (and so slides).
  bool ShowProgressFace();
  bool ShowTextFace();
  void SlideDone() { animate_ = false; }

  // Right end of the progress line in a bar of the given width; 0 draws none.
  int LineEnd(int barWidth) const;
  // Vertical offsets, one a row, at which the two stacked faces are shown
  // while sliding to the current face in a bar of the given height.
  std::vector<int> SlideOffsets(int barHeight) const;

  static constexpr int kLineYSkinned = 9;
  static constexpr int kLineYStandard = 12;

 private:
  bool textFace_ = true;
  bool animate_ = false;
  int percent_ = 0;
};
