// The horizontal ("HRuler") and vertical ("VRuler") ruler beside the preview.
// The vertical one carries the marker that sets how far down the preview scan
// reaches, kept as PreviewYPos of main_control.
#pragma once

#include <optional>

#include "IniProfile.h"
#include "RulerModel.h"
#include "UiWindow.h"

class CPreviewWnd;

class CRulerWnd : public UiWindow {
 public:
  static constexpr UINT_PTR kScrollTimerId = 6;

  // The profile may be null: the marker then starts at the ruler's height.
  CRulerWnd(const IniProfile* profile, CPreviewWnd* preview) : profile_(profile), preview_(preview) {}

  HWND CreateRuler(HWND parent, const RECT& rect, bool vertical);
  void SetView(int scrollX, int scrollY, int zoom);
  void SetMarker(int x, int y);
  void SetUnit(bool inches);
  bool GetUnit() const { return Model().Inches(); }
  double GetPositionInches() const { return Model().GetPositionInches(); }
  void SetPositionInches(double inches);
  const RulerModel& Model() const { return *model_; }

 protected:
  bool OnCreate() override;
  void OnDestroy() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;
  bool OnLButtonDown(UINT, POINT point) override;
  bool OnMouseMove(UINT, POINT point) override;
  bool OnLButtonUp(UINT, POINT point) override;
  void OnTimer(UINT_PTR id) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void DrawTicks(HDC dc) const;
  void ConfineCursor() const;

  const IniProfile* profile_;
  CPreviewWnd* preview_;
  std::optional<RulerModel> model_;
  bool dragging_ = false, timerRunning_ = false;
  int lastY_ = 0;
};
