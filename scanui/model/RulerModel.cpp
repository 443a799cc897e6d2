/*
 * Derives a preview ruler's ticks from its zoom and unit. It also keeps the preview-length marker
 * both in unzoomed pixels (position_) and zoomed (zoomedPosition_). SetView must follow each zoom
 * or scroll change so the zoomed lengths and the marker keep step. Both field constants describe
 * the same 12-inch height, so switching units leaves the marker in place.
 */
#include "RulerModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kFieldWidthCm = 23.0, kFieldHeightCm = 30.48;
constexpr double kFieldWidthInches = 9.055118110236, kFieldHeightInches = 12.0;

}  // namespace

RulerModel::RulerModel(int width, int height)
    : vertical_(height >= width), width_(width), height_(height), zoomedWidth_(width), zoomedHeight_(height) {}

RulerScale RulerModel::Scale() const {
  // Ticks per unit, label every, medium every (0: none) for zoom 8, 4, 2 and any other.
  static constexpr int kCentimetres[4][3] = {{10, 1, 5}, {5, 1, 0}, {1, 5, 0}, {1, 5, 0}};
  static constexpr int kInches[4][3] = {{8, 1, 4}, {8, 1, 4}, {4, 1, 0}, {2, 1, 0}};
  const int row = zoom_ == 8 ? 0 : zoom_ == 4 ? 1 : zoom_ == 2 ? 2 : 3;
  const int(&steps)[3] = inches_ ? kInches[row] : kCentimetres[row];
  RulerScale scale{};
  scale.ticksPerUnit = steps[0];
  scale.labelEvery = steps[1];
  scale.mediumEvery = steps[2];
  const double field =
      vertical_ ? (inches_ ? kFieldHeightInches : kFieldHeightCm) : (inches_ ? kFieldWidthInches : kFieldWidthCm);
  // Example: a 400-pixel vertical ruler in inches at zoom 1 has 2 ticks per inch over 12 inches,
  // spaced 400/24 ≈ 16.7 pixels apart. Tick lengths are quarters of the narrower zoomed side.
  scale.spacing = ZoomedLength() / (scale.ticksPerUnit * field);
  const int q = std::min(zoomedWidth_, zoomedHeight_) / 4;
  scale.shortLength = q;
  scale.mediumLength = 2 * q;
  scale.longLength = 3 * q;
  return scale;
}

std::vector<RulerTick> RulerModel::Ticks() const {
  const RulerScale scale = Scale();
  std::vector<RulerTick> ticks;
  const int labelStep = scale.ticksPerUnit * scale.labelEvery;
  for (int i = 0; i * scale.spacing <= 2.0 * ZoomedLength(); ++i) {
    RulerTick tick{static_cast<int>(i * scale.spacing), scale.shortLength, -1};
    // A tick that starts a labelled unit is long and carries its unit count: in centimetres at
    // zoom 2, every fifth tick is labelled 0, 5, 10 and so on.
    if (i % labelStep == 0) {
      tick.length = scale.longLength;
      tick.label = i / scale.ticksPerUnit;
    } else if (scale.mediumEvery && i % scale.mediumEvery == 0) {
      tick.length = scale.mediumLength;
    }
    ticks.push_back(tick);
  }
  return ticks;
}

void RulerModel::SetPosition(double position) {
  position_ = position;
  zoomedPosition_ = zoom_ * position;
}

void RulerModel::LoadPosition(bool present, int thousandths) {
  // Example: 150500 thousandths gives 150.5 before clamping to the marker range.
  const double value = present ? thousandths * 0.001 : zoomedHeight_;
  SetPosition(std::clamp(value, kMinMarkerPosition, kMaxMarkerPosition));
}

int RulerModel::PreviewYPos() const { return static_cast<int>(std::lround(position_ * 1000.0)); }

double RulerModel::GetPositionInches() const {
  if (!vertical_) return 0.0;
  if (inches_) return kFieldHeightInches / height_ * position_;
  // 30.48 cm equals 12 in, so both branches give the same inches: position 200 on a 400-pixel
  // ruler is 6 in.
  return kFieldHeightCm / height_ * position_ * 0.39370078740157477;
}

void RulerModel::SetPositionInches(double inches) {
  if (!vertical_) return;
  const double v = height_ * inches;
  SetPosition(inches_ ? v / kFieldHeightInches : v * 2.54 / kFieldHeightCm);
}

void RulerModel::SetUnit(bool inches) {
  const double where = GetPositionInches();
  inches_ = inches;
  SetPositionInches(where);
}

void RulerModel::SetView(int scrollX, int scrollY, int zoom) {
  scrollX_ = scrollX;
  scrollY_ = scrollY;
  zoom_ = zoom;
  if (vertical_) {
    zoomedPosition_ = zoom * position_;
    zoomedHeight_ = height_ * zoom;
  } else {
    zoomedWidth_ = width_ * zoom;
  }
}

void RulerModel::SetMarker(int x, int y) {
  markerX_ = x;
  markerY_ = y;
  const int along = vertical_ ? y : x;
  // A marker on or beyond either end of the ruler is hidden by zeroing both coordinates.
  if (along >= Length() - 1 || along <= 0) markerX_ = markerY_ = 0;
}

int RulerModel::MarkerTop() const { return static_cast<int>(scrollY_ + zoomedPosition_ - 9); }

bool RulerModel::OnMarker(int x, int y) const {
  // The box is 18 pixels wide and 12 high, starting 9 pixels above the scrolled, zoomed position.
  return vertical_ && x >= 0 && x < 18 && y >= MarkerTop() && y < MarkerTop() + 12;
}

void RulerModel::DragBy(int dy) {
  zoomedPosition_ += dy;
  position_ = zoomedPosition_ / zoom_;
}

int RulerModel::PreviewLineY() const { return std::abs(static_cast<int>(zoomedPosition_)) - std::abs(scrollY_) - 2; }

bool RulerModel::AutoScroll(bool down, int position, int maximum) {
  // The step grows with zoom and is cut down so the marker stops one short of the maximum: at zoom
  // 2, position 95 of 100 steps 4 instead of 9. Upward, a result below zero becomes 1.
  int step = zoom_ * 2 + 5;
  if (!down) {
    if (position == 0) return false;
    const double next = (zoomedPosition_ - step) / zoom_;
    position_ = next < 0 ? 1.0 : next;
    return true;
  }
  if (position >= maximum) return false;
  step = std::min(step, maximum - position - 1);
  position_ = (zoomedPosition_ + step) / zoom_;
  return true;
}
