// The preview window ("prevew_wnd"): the scanner bed at a zoom, the scan
// areas the user draws, selects, moves and resizes, and the two rulers kept
// in step with its scrolling and zoom.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "IniProfile.h"
#include "PreviewHost.h"
#include "PreviewModel.h"
#include "ScanAreaStore.h"
#include "UiWindow.h"

class CRulerWnd;
class CUiDib;

struct PreviewServices {
  const IniProfile* profile = nullptr;  // scanui.ini
  AreaScanner* scanner = nullptr;       // none: the scanner counts as absent
  PreviewHost* host = nullptr;
  int16_t oemGamma = 0;
  ScanRequest defaultRequest{};
};

class CPreviewWnd : public UiWindow {
 public:
  static constexpr UINT_PTR kTimerId = 4;
  static constexpr UINT kControlId = 4000;

  explicit CPreviewWnd(const PreviewServices& services) : services_(services) {}

  HWND CreatePreview(HWND parent, const RECT& rect);
  void SetRulers(CRulerWnd* horizontal, CRulerWnd* vertical);
  const PreviewModel& Model() const { return *model_; }

  void AddScanArea(const ScanRequest* request, int16_t width, int16_t height, int16_t x, int16_t y, int16_t zoom);
  void DeleteActiveArea();
  void SetAreasFromRequests(const std::vector<ScanRequest>& requests);
  void SelectArea(ScanAreaModel* area, bool repaint);
  void SelectAreaByIndex(int index);
  ScanAreaModel* GetActiveArea() { return model_->GetActiveArea(); }
  const ScanRequest* GetActiveRequest() { return model_->GetActiveRequest(); }
  void NumberAreas() { model_->NumberAreas(); }
  void UpdateAreaWindow(ScanAreaModel& area, int hit) { model_->UpdateAreaWindow(area, hit); }
  void SetToolMode(int mode) { model_->SetToolMode(mode); }
  void SetPaperSize(int index);
  std::pair<int, int> GetAreaSizeHundredths(bool inches) { return model_->GetAreaSizeHundredths(inches); }
  double EstimateImageBytes() { return model_->EstimateImageBytes(); }
  void SetPreviewLine(int y);
  // The vertical bar's position and maximum; false when it is not shown.
  bool VerticalScroll(int& position, int& maximum) const;
  void LoadScanAreas();
  void SaveScanAreas();
  bool AutoEdge() const { return autoEdge_; }
  void SetAutoEdge(bool on);
  bool ShowPreviewProcess() const { return showPreviewProcess_; }
  // The preview image painted under the areas (none: white); the caller keeps it.
  void SetDisplayImage(const CUiDib* image);
  // The size at which the display image is shown: the page's width at the
  // zoom, the height in the image's proportion.
  void ShownSize(int& width, int& height) const;
  void ResetView();
  // The active area at a rectangle of unscrolled window pixels at the zoom.
  void SetActiveAreaRect(int x, int y, int width, int height, bool repaint);

 protected:
  bool OnCreate() override;
  void OnDestroy() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;
  bool OnLButtonDown(UINT, POINT point) override;
  bool OnLButtonUp(UINT, POINT point) override;
  bool OnMouseMove(UINT, POINT point) override;
  void OnTimer(UINT_PTR id) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void DragArea(POINT point);
  void MakeCurrent(ScanAreaModel* area);
  void Zoom(bool in, POINT point);
  void OnScroll(bool vertical, int code);
  void AutoScrollDuringDrag();
  void ShowBars();
  void TellRulers();
  void ShowAreaSize();
  bool RulerInInches() const;
  RECT ScreenRectOf(const UiRect& client) const;

  PreviewServices services_;
  std::optional<PreviewModel> model_;
  CRulerWnd* horizontalRuler_ = nullptr;
  CRulerWnd* verticalRuler_ = nullptr;
  bool autoEdge_ = true, showPreviewProcess_ = false;
  bool dragging_ = false, timerRunning_ = false;
  int dragHit_ = kHitNothing;
  int previewLineY_ = 0;
  const CUiDib* displayImage_ = nullptr;
};
