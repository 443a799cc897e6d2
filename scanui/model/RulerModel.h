// A ruler beside the preview: its scale per zoom and unit, the preview's
// cursor marker and (vertical ruler) the marker that sets how far down the
// preview scan reaches. The ruler's full length stands for the preview field,
// 23 cm across and 12 in down.
#pragma once

#include <vector>

constexpr double kMinMarkerPosition = 3.0, kMaxMarkerPosition = 205.0;

struct RulerScale {
  int ticksPerUnit, labelEvery, mediumEvery;  // mediumEvery 0: no medium ticks
  double spacing;                             // pixels between ticks
  int shortLength, mediumLength, longLength;
};

struct RulerTick {
  int at, length;
  int label;  // -1: none
};

class RulerModel {
 public:
  RulerModel(int width, int height);

  bool Vertical() const { return vertical_; }
  bool Inches() const { return inches_; }
  int Zoom() const { return zoom_; }
  int Length() const { return vertical_ ? height_ : width_; }
  int ZoomedLength() const { return vertical_ ? zoomedHeight_ : zoomedWidth_; }
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  double Position() const { return position_; }
  double ZoomedPosition() const { return zoomedPosition_; }
  int MarkerX() const { return markerX_; }
  int MarkerY() const { return markerY_; }

  RulerScale Scale() const;
  // Every tick and label along the drawn strip (twice the zoomed length).
  std::vector<RulerTick> Ticks() const;

  // PreviewYPos in thousandths of a pixel; absent: the ruler's height.
  void LoadPosition(bool present, int thousandths);
  int PreviewYPos() const;
  double GetPositionInches() const;
  void SetPositionInches(double inches);
  void SetUnit(bool inches);
  void SetView(int scrollX, int scrollY, int zoom);
  void SetMarker(int x, int y);

  // The position marker's box, in ruler client pixels.
  bool OnMarker(int x, int y) const;
  int MarkerTop() const;
  void DragBy(int dy);
  // Where the preview draws its preview-length line during a marker drag.
  int PreviewLineY() const;
  // Moves the marker one auto-scroll step with the preview's vertical scroll
  // position; false when the preview cannot scroll that way.
  bool AutoScroll(bool down, int position, int maximum);

 private:
  void SetPosition(double position);

  bool vertical_;
  bool inches_ = true;
  int zoom_ = 1, width_, height_, zoomedWidth_, zoomedHeight_;
  int scrollX_ = 0, scrollY_ = 0;
  double position_ = 0.0, zoomedPosition_ = 0.0;
  int markerX_ = 0, markerY_ = 0;
};
