/*
 * Keeps the preview's ordered list of scan areas, with at most one selected, and turns each area's
 * window-pixel numbers (width, height, x, y, scaled by the zoom) into its scan window in inches
 * through UpdateAreaWindow, and into a tracker rectangle shifted by the scroll origin through
 * TrackerRectOf. Zooming doubles or halves every area's numbers and rewrites its window, while
 * scrolling only moves the origin, which stays zero or negative, and recomputes the trackers.
 * Adding, deleting or rebuilding areas ends with NumberAreas, which rewrites every request's
 * AreaSeq.
 */
#include "PreviewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPageWidthInches = 8.5, kPageHeightInches = 11.7;
constexpr float kInchesPerCmSingle = 0.39370078f;

struct PaperSize {
  double widthCm, heightCm;
};
constexpr PaperSize kPaperSizes[kPaperSizeCount] = {
    {21.59, 27.94}, {21.08, 29.72}, {14.73, 21.08}, {18.3, 25.65}, {11.0, 5.58}};

int16_t Short(double value) { return static_cast<int16_t>(value); }

}  // namespace

// The page in window pixels is the window size times page inches over field inches; a 400 by 528
// window gives 400 * 8.5 / 9.0551 = 375 and 528 * 11.7 / 12 = 514.
PreviewModel::PreviewModel(int windowWidth, int windowHeight)
    : windowWidth_(windowWidth),
      windowHeight_(windowHeight),
      pageWidth_(static_cast<int>(windowWidth * kPageWidthInches / kFieldWidthInches)),
      pageHeight_(static_cast<int>(windowHeight * kPageHeightInches / kFieldHeightInches)) {}

ScanAreaModel& PreviewModel::AddScanArea(const ScanRequest* request, int16_t width, int16_t height, int16_t x,
                                         int16_t y, int16_t zoom) {
  // Areas added without a request cascade by 5 pixels each: the first spans (20,20)-(100,100), the
  // next (25,25)-(105,105).
  UiRect rect{20 + cascade_, 20 + cascade_, 100 + cascade_, 100 + cascade_};
  ScanRequest copy = current_ ? current_->request : defaultRequest;
  if (request) {
    // A zoom of 0 or less counts as 1; the given numbers are divided back to zoom-1 pixels, so
    // width 200 at zoom 2 becomes 100.
    const double z = zoom > 0 ? zoom : 1;
    rect.left = static_cast<int>(x / z);
    rect.top = static_cast<int>(y / z);
    rect.right = static_cast<int>(width / z) + rect.left;
    rect.bottom = static_cast<int>(height / z) + rect.top;
    copy = *request;
  }
  areas_.push_back(std::make_unique<ScanAreaModel>(rect, kScanAreaStyle));
  ScanAreaModel& area = *areas_.back();
  area.request = copy;
  current_ = &area;
  SelectArea(&area);
  // The numbers come from the rectangle with the scroll origin taken off, and the area is stamped
  // with the model's current zoom.
  area.numbers = AreaNumbers{Short(rect.Width()), Short(rect.Height()), Short(std::abs(rect.left - scrollX_)),
                             Short(std::abs(rect.top - scrollY_))};
  area.zoom = zoom_;
  area.Tracker().Rect() = TrackerRectOf(area);
  UpdateAreaWindow(area, kHitNothing);
  NumberAreas();
  // Only request-less areas advance the cascade, and DeleteActiveArea takes 5 back off.
  if (!request) cascade_ += 5;
  return area;
}

bool PreviewModel::DeleteActiveArea() {
  // Refreshes activeIndex_ from the selection flags before it is checked; afterwards the last area
  // becomes current and selected.
  GetActiveArea();
  if (areas_.size() <= 1 || activeIndex_ < 0) return false;
  areas_.erase(areas_.begin() + activeIndex_);
  current_ = areas_.back().get();
  SelectArea(current_);
  NumberAreas();
  cascade_ -= 5;
  return true;
}

bool PreviewModel::SetAreasFromRequests(const std::vector<ScanRequest>& requests, bool rulerInInches) {
  if (requests.empty()) return false;
  areas_.clear();
  // Requests hold inches; with a centimetre ruler they are converted by 2.54, and f and e are
  // field units per window pixel. With a 400-pixel-wide window, Left 1.0 in gives 1 / (9.0551 /
  // 400) = 44 pixels, and the centimetre path gives 2.54 / (23 / 400) = 44 as well.
  const double unit = rulerInInches ? 1.0 : 2.54;
  const double f = (rulerInInches ? kFieldWidthInches : kFieldWidthCm) / windowWidth_;
  const double e = (rulerInInches ? kFieldHeightInches : kFieldHeightCm) / windowHeight_;
  for (const ScanRequest& request : requests) {
    const ScanParamBlock& p = request.Param;
    UiRect rect;
    rect.left = static_cast<int>(p.Left * unit / f);
    rect.top = static_cast<int>(p.Top * unit / e);
    rect.right = static_cast<int>((p.Right - p.Left) * unit / f) + rect.left;
    rect.bottom = static_cast<int>((p.Bottom - p.Top) * unit / e) + rect.top;
    areas_.push_back(std::make_unique<ScanAreaModel>(rect, kScanAreaStyle));
    ScanAreaModel& area = *areas_.back();
    area.request = request;
    // The rectangle is in zoom-1 pixels, so the numbers are scaled up to the current zoom.
    area.numbers = AreaNumbers{Short(rect.Width() * zoom_), Short(rect.Height() * zoom_), Short(rect.left * zoom_),
                               Short(rect.top * zoom_)};
    area.zoom = zoom_;
  }
  current_ = areas_.back().get();
  SelectArea(current_);
  NumberAreas();
  // Trackers are computed only once every area exists and the zoom and scroll are final.
  RecomputeTrackerRects();
  return true;
}

void PreviewModel::SelectArea(ScanAreaModel* area) {
  // Exactly the given area ends up selected; an area not in the list leaves none selected and
  // activeIndex_ at -1.
  activeIndex_ = -1;
  for (size_t i = 0; i < areas_.size(); ++i) {
    const bool on = areas_[i].get() == area;
    areas_[i]->SetSelected(on);
    if (on) activeIndex_ = static_cast<int>(i);
  }
}

bool PreviewModel::SelectAreaByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(areas_.size())) return false;
  current_ = areas_[index].get();
  SelectArea(current_);
  return true;
}

ScanAreaModel* PreviewModel::GetActiveArea() {
  // The active area is the first one flagged as selected, not current_; activeIndex_ is refreshed
  // as a side effect.
  const auto found = std::find_if(areas_.begin(), areas_.end(), [](const auto& area) { return area->Selected(); });
  activeIndex_ = found == areas_.end() ? -1 : static_cast<int>(found - areas_.begin());
  return found == areas_.end() ? nullptr : found->get();
}

const ScanRequest* PreviewModel::GetActiveRequest() {
  const ScanAreaModel* area = GetActiveArea();
  return area ? &area->request : nullptr;
}

void PreviewModel::NumberAreas() {
  const int count = static_cast<int>(areas_.size());
  for (int i = 0; i < count; ++i) {
    // A single area gets 0; with several, all but the last get 1, 2, … and the last gets -1, so
    // three areas get 1, 2, -1.
    int16_t sequence = count == 1 ? 0 : static_cast<int16_t>(i + 1);
    if (count > 1 && i == count - 1) sequence = -1;
    areas_[i]->request.Param.AreaSeq = sequence;
  }
}

void PreviewModel::UpdateAreaWindow(ScanAreaModel& area, int hit) const {
  const AreaNumbers& n = area.numbers;
  const auto across = [&](int pixels) {
    // pixels / zoom_ is integer division and drops odd halves before scaling to centimetres over
    // the field and then to inches; at zoom 1 with a 400-pixel window, x 44 gives 44 * 23 / 400 =
    // 2.53 cm, about 0.996 in.
    return float(pixels / zoom_) * 23.0f / float(windowWidth_) * kInchesPerCmSingle;
  };
  const auto down = [&](int pixels) {
    return float(pixels / zoom_) * 30.48f / float(windowHeight_) * kInchesPerCmSingle;
  };
  const float xIn = across(n.x), widthIn = across(n.width), yIn = down(n.y), heightIn = down(n.height);
  ScanParamBlock& p = area.request.Param;
  // Handles 0 to 7 move edges: left on 0, 3, 7; top on 0, 1, 4; right on 1, 2, 5; bottom on 2, 3,
  // 6. Right and bottom are measured from the possibly just-updated Left and Top.
  const bool left = hit == 0 || hit == 3 || hit == 7, top = hit == 0 || hit == 1 || hit == 4;
  const bool right = hit == 1 || hit == 2 || hit == 5, bottom = hit == 2 || hit == 3 || hit == 6;
  // Any other hit rewrites all four edges; Left and Top are clamped at 0, but Right and Bottom use
  // the unclamped origin.
  if (hit < 0 || hit > 7) {
    p.Left = std::max(xIn, 0.0f);
    p.Top = std::max(yIn, 0.0f);
    p.Right = xIn + widthIn;
    p.Bottom = yIn + heightIn;
    return;
  }
  if (left) p.Left = std::max(xIn, 0.0f);
  if (top) p.Top = std::max(yIn, 0.0f);
  if (right) p.Right = p.Left + widthIn;
  if (bottom) p.Bottom = p.Top + heightIn;
}

UiRect PreviewModel::TrackerRectOf(const ScanAreaModel& area) const {
  const AreaNumbers& n = area.numbers;
  // Only the left and top are inset by the handle border, which TakeNumbersFromTracker subtracts
  // again.
  const int border = kTrackerHandleSize - 1;
  return UiRect{n.x + border + scrollX_, n.y + border + scrollY_, n.x + n.width + scrollX_, n.y + n.height + scrollY_};
}

void PreviewModel::TakeNumbersFromTracker(ScanAreaModel& area, int hit) const {
  // Normalising first keeps sizes positive when an edge is dragged past the opposite one.
  const UiRect rect = Normalized(area.Tracker().Rect());
  const int border = kTrackerHandleSize - 1;
  const int x = rect.left - border - scrollX_, y = rect.top - border - scrollY_;
  const AreaNumbers taken{Short(rect.right - scrollX_ - x), Short(rect.bottom - scrollY_ - y), Short(x), Short(y)};
  AreaNumbers& n = area.numbers;
  // Width is taken on hits 0, 1, 2, 3, 5 and 7, and height on 0 to 6 except 5; kHitMiddle takes x
  // and y.
  const bool left = hit == 0 || hit == 3 || hit == 7 || hit == kHitMiddle;
  const bool top = hit == 0 || hit == 1 || hit == 4 || hit == kHitMiddle;
  const bool width = hit == 0 || hit == 1 || hit == 2 || hit == 3 || hit == 5 || hit == 7;
  const bool height = hit >= 0 && hit <= 6 && hit != 5;
  if (left) n.x = taken.x;
  if (top) n.y = taken.y;
  if (width) n.width = taken.width;
  if (height) n.height = taken.height;
  if (hit >= 0 && hit <= kHitMiddle) area.zoom = zoom_;
}

void PreviewModel::RecomputeTrackerRects() {
  for (auto& area : areas_) area->Tracker().Rect() = TrackerRectOf(*area);
}

ScanAreaModel* PreviewModel::AreaAt(UiPoint point) {
  ScanAreaModel* candidate = GetActiveArea();
  // The first bounds are the whole zoomed field at the scroll origin. Each area that contains the
  // point and lies within the current bounds (inflated by 4) becomes the candidate, and its
  // rectangle becomes the new bounds, so nested areas later in the list win.
  UiRect bounds{scrollX_, scrollY_, scrollX_ + windowWidth_ * (zoom_ + 1), scrollY_ + windowHeight_ * (zoom_ + 1)};
  for (auto& area : areas_) {
    const AreaNumbers& n = area->numbers;
    const UiRect rect{n.x + scrollX_, n.y + scrollY_, n.x + scrollX_ + n.width, n.y + scrollY_ + n.height};
    const UiRect within = Inflated(bounds, 4);
    const bool inside = rect.left >= within.left && rect.top >= within.top && rect.right <= within.right &&
                        rect.bottom <= within.bottom;
    if (Contains(rect, point) && inside) {
      candidate = area.get();
      bounds = rect;
    }
  }
  return candidate;
}

bool PreviewModel::ZoomAt(bool in, UiPoint point) {
  // Zoom steps through 1, 2, 4 and 8; zooming in at 8 or out at 1 clamps to the same value and is
  // refused, as is any zoom while the tool mode is not 0.
  const int next = std::clamp(in ? zoom_ * 2 : zoom_ / 2, 1, 8);
  if (next == zoom_ || toolMode_ != 0) return false;
  zoom_ = next;
  // ax and ay are the point in zoomed-image pixels: zooming in at x 100 with origin 0 moves the
  // origin to -100, and zooming out adds half of it back.
  const int ax = std::abs(scrollX_) + point.x, ay = std::abs(scrollY_) + point.y;
  if (in) {
    scrollX_ -= ax;
    scrollY_ -= ay;
  } else {
    scrollX_ += ax / 2;
    scrollY_ += ay / 2;
  }
  // Clamp the origin to between minus the overhang and 0, and pin it to 0 when the page fits or
  // the zoom is 1.
  scrollX_ = std::max(std::min(scrollX_, 0), -std::abs(zoom_ * pageWidth_ - windowWidth_));
  scrollY_ = std::max(std::min(scrollY_, 0), -std::abs(zoom_ * pageHeight_ - windowHeight_));
  if (zoom_ * pageWidth_ < windowWidth_ || zoom_ == 1) scrollX_ = 0;
  if (zoom_ * pageHeight_ < windowHeight_ || zoom_ == 1) scrollY_ = 0;
  for (auto& area : areas_) {
    AreaNumbers& n = area->numbers;
    // Halving truncates, so x 45 becomes 22 when zooming out and 44 on the way back in.
    const auto scale = [&](int16_t v) { return static_cast<int16_t>(in ? v * 2 : v / 2); };
    n = AreaNumbers{scale(n.width), scale(n.height), scale(n.x), scale(n.y)};
    area->zoom = zoom_;
    UpdateAreaWindow(*area, kHitNothing);
  }
  RecomputeTrackerRects();
  return true;
}

void PreviewModel::ResetView() {
  zoom_ = 1;
  scrollX_ = scrollY_ = 0;
  for (auto& area : areas_) {
    AreaNumbers& n = area->numbers;
    // Each area is divided by its own stored zoom, not the model's.
    const int16_t own = std::max<int16_t>(area->zoom, 1);
    n = AreaNumbers{int16_t(n.width / own), int16_t(n.height / own), int16_t(n.x / own), int16_t(n.y / own)};
    area->zoom = 1;
    UpdateAreaWindow(*area, kHitNothing);
  }
  RecomputeTrackerRects();
}

bool PreviewModel::HorizontalBarShown() const { return zoom_ != 1 || windowWidth_ < pageWidth_; }

bool PreviewModel::VerticalBarShown() const { return zoom_ != 1 || windowHeight_ < pageHeight_; }

int PreviewModel::ScrollMaximum(bool vertical, int scrollBarSize) const {
  const int extent = vertical ? zoom_ * pageHeight_ - windowHeight_ : zoom_ * pageWidth_ - windowWidth_;
  // For example, zoom 2, page 375, window 400 and a 16-pixel bar give |750 - 400| + 16 + 10 = 376.
  return std::abs(extent) + scrollBarSize + 10;
}

bool PreviewModel::Scroll(bool vertical, int code, int thumb, int scrollBarSize) {
  int& origin = vertical ? scrollY_ : scrollX_;
  int next = origin;
  // Origins are 0 or negative, so "up" moves toward 0; unknown codes leave it unchanged and return
  // false.
  switch (code) {
    case kLineUp:
      next += kScrollLine;
      break;
    case kLineDown:
      next -= kScrollLine;
      break;
    case kPageUp:
      next += kScrollPage;
      break;
    case kPageDown:
      next -= kScrollPage;
      break;
    case kThumbPosition:
    case kThumbTrack:
      next = -thumb;
      break;
    default:
      break;
  }
  next = std::clamp(next, -ScrollMaximum(vertical, scrollBarSize), 0);
  if (next == origin) return false;
  origin = next;
  RecomputeTrackerRects();
  return true;
}

void PreviewModel::SetPaperSize(int index) {
  ScanAreaModel* area = GetActiveArea();
  if (!area || index < 0 || index >= kPaperSizeCount) return;
  const PaperSize& size = kPaperSizes[index];
  // The paper's centimetres are scaled to window pixels and then by zoom at origin 0,0; 21.59 cm
  // in a 400-pixel window gives 375. The inch window is set directly rather than through
  // UpdateAreaWindow.
  area->numbers = AreaNumbers{Short(static_cast<int>(windowWidth_ * size.widthCm / kFieldWidthCm) * zoom_),
                              Short(static_cast<int>(windowHeight_ * size.heightCm / kFieldHeightCm) * zoom_), 0, 0};
  area->zoom = zoom_;
  ScanParamBlock& p = area->request.Param;
  p.Left = p.Top = 0.0f;
  p.Right = static_cast<float>(size.widthCm * kInchesPerCm);
  p.Bottom = static_cast<float>(size.heightCm * kInchesPerCm);
  RecomputeTrackerRects();
}

std::pair<int, int> PreviewModel::GetAreaSizeHundredths(bool inches) {
  const ScanRequest* request = GetActiveRequest();
  if (!request) return {0, 0};
  // Width 8.5 in gives 850 in inches or 2159 in centimetres, truncated.
  const double factor = inches ? 100.0 : 2.54 * 100.0;
  const ScanParamBlock& p = request->Param;
  return {static_cast<int>((p.Right - p.Left) * factor), static_cast<int>((p.Bottom - p.Top) * factor)};
}

double PreviewModel::EstimateImageBytes() {
  const ScanRequest* request = GetActiveRequest();
  if (!request) return 0.0;
  const ScanParamBlock& p = request->Param;
  // Pixels are inches times dpi; for example, colour at 300 dpi over 8.5 by 11 in gives 3300 *
  // (2550 * 3 + 3) = 25254900 bytes.
  const double dpi = p.Resolution, width = (p.Right - p.Left) * dpi, height = (p.Bottom - p.Top) * dpi;
  switch (p.ScanMode) {
    case kScanColour:
      return height * (width * 3 + 3);
    case kScanGray:
      return height * (width + 3);
    case kScanLineArt:
    case kScanHalftone:
      // Line art and halftone use one bit per pixel and, like colour and gray, add 3 bytes per
      // row; other modes add nothing.
      return height * (width / 8 + 3);
    default:
      return height * width;
  }
}
