// The geometry of the polling debug window's graph of the reference and scan
// lines: sample i at x = i * width / count, value v at height - v * height /
// fullScale (so fullScale reaches the top edge).
#pragma once

struct WavePoint {
  int x;
  int y;
};

class WaveView {
 public:
  // Samples to draw and their full-scale value; a count or scale below 1
  // draws nothing.
  void SetScale(int count, int fullScale) {
    count_ = count;
    fullScale_ = fullScale;
  }
  bool Drawable() const { return count_ > 0 && fullScale_ > 0; }
  int Count() const { return count_; }
  WavePoint Point(int sample, int value, int width, int height) const {
    const double xScale = double(width) / count_;
    const double yScale = double(height) / fullScale_;
    return {int(sample * xScale), int(height - value * yScale)};
  }

 private:
  int count_ = 0;
  int fullScale_ = 0;
};
