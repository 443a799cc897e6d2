// The preview's field and its scan areas: a window that stands for 23 by
// 30.48 cm, the 8.5 by 11.7 in page in it, the ordered area list, zoom and
// scrolling, and how an area's pixels become its scan window in inches.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ScanAreaModel.h"

constexpr double kFieldWidthCm = 23.0, kFieldHeightCm = 30.48;
constexpr double kFieldWidthInches = 9.055118110236, kFieldHeightInches = 12.0;
constexpr double kInchesPerCm = 0.39370078740157477;
constexpr int kPaperSizeCount = 5;

// Scroll-bar request codes, numbered as the window system's.
enum ScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5 };
constexpr int kScrollLine = 5, kScrollPage = 20;

class PreviewModel {
 public:
  PreviewModel(int windowWidth, int windowHeight);

  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }
  int Zoom() const { return zoom_; }
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  int ToolMode() const { return toolMode_; }
  void SetToolMode(int mode) { toolMode_ = mode; }
  int CascadeOffset() const { return cascade_; }
  int ActiveIndex() const { return activeIndex_; }

  const std::vector<std::unique_ptr<ScanAreaModel>>& Areas() const { return areas_; }
  ScanAreaModel* Current() const { return current_; }
  // The request a new area gets when no area is current.
  ScanRequest defaultRequest{};

  ScanAreaModel& AddScanArea(const ScanRequest* request, int16_t width, int16_t height, int16_t x, int16_t y,
                             int16_t zoom);
  // Refused (false) with one area left or none selected.
  bool DeleteActiveArea();
  // Replaces every area, one per request; an empty list changes nothing.
  bool SetAreasFromRequests(const std::vector<ScanRequest>& requests, bool rulerInInches);
  void SelectArea(ScanAreaModel* area);
  bool SelectAreaByIndex(int index);
  ScanAreaModel* GetActiveArea();
  const ScanRequest* GetActiveRequest();
  void NumberAreas();
  void UpdateAreaWindow(ScanAreaModel& area, int hit) const;

  // The tracker rectangle of an area's numbers, and the numbers back from a
  // dragged tracker by the hit that moved it: exact inverses of each other.
  UiRect TrackerRectOf(const ScanAreaModel& area) const;
  void TakeNumbersFromTracker(ScanAreaModel& area, int hit) const;
  void RecomputeTrackerRects();
  // The innermost area under a point, else the active area.
  ScanAreaModel* AreaAt(UiPoint point);

  // False (the caller beeps) when the zoom cannot change that way.
  bool ZoomAt(bool in, UiPoint point);
  // A new image is shown whole: zoom 1, no scrolling, the areas' numbers
  // taken back to zoom 1.
  void ResetView();
  bool HorizontalBarShown() const;
  bool VerticalBarShown() const;
  int ScrollMaximum(bool vertical, int scrollBarSize) const;
  // The new origin for a scroll request; true when it moved.
  bool Scroll(bool vertical, int code, int thumb, int scrollBarSize);

  void SetPaperSize(int index);
  std::pair<int, int> GetAreaSizeHundredths(bool inches);
  double EstimateImageBytes();

 private:
  int windowWidth_, windowHeight_, pageWidth_, pageHeight_;
  int zoom_ = 1, scrollX_ = 0, scrollY_ = 0, toolMode_ = 1, cascade_ = 0, activeIndex_ = -1;
  std::vector<std::unique_ptr<ScanAreaModel>> areas_;
  ScanAreaModel* current_ = nullptr;
};
