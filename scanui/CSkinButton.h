// A button drawn from state pictures, with a polygon outline for hit-testing,
// a hover highlight and a delayed tooltip.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "CSkinStore.h"
#include "SkinButtonModel.h"
#include "UiWindow.h"

class CTipWnd;

// The settings panel repeats a held button's command.
class RepeatTarget {
 public:
  virtual ~RepeatTarget() = default;
  virtual void StartRepeat(UINT id) = 0;
  virtual void StopRepeat() = 0;
};

class CSkinButton : public UiWindow {
 public:
  static constexpr UINT_PTR kHoverTimerId = 3;

  CSkinButton(const PictureList* pictures, int kind, bool fitPicture);
  HWND CreateButton(HWND parent, const RECT& rect, UINT id, bool imageButton = false);

  void SetPictures(const std::array<CUiDib*, 5>& pictures);
  void SetDown(bool down);
  void EnableButton(bool enable);
  void SetHighlight(bool highlight);
  void SetTipText(const std::string& text);
  // Copies the lists; nothing for a null picture list.
  void SetOverlays(const std::vector<CUiDib*>* pictures, const std::vector<RECT>* rects);
  // Uses the caller's lists as they change.
  void SetOverlayPointers(const std::vector<CUiDib*>* pictures, const std::vector<RECT>* rects);
  void SetRepeatTarget(RepeatTarget* target) { repeat_ = target; }
  int State() const { return model_.State(); }
  const UiRect& Fit() const { return fit_; }

 protected:
  bool OnCreate() override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  bool OnMouseMove(UINT flags, POINT point) override;
  bool OnLButtonDown(UINT flags, POINT point) override;
  bool OnLButtonUp(UINT flags, POINT point) override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;

 private:
  void Apply(const ButtonActions& actions);
  bool PointerOver() const;
  void ComputeFit();
  void CloseTip();

  SkinButtonModel model_;
  bool fitPicture_;
  std::array<CUiDib*, 5> pictures_{};
  const std::vector<CUiDib*>* overlayPictures_ = nullptr;
  const std::vector<RECT>* overlayRects_ = nullptr;
  std::vector<CUiDib*> ownOverlayPictures_;
  std::vector<RECT> ownOverlayRects_;
  UiRect fit_;
  CTipWnd* tip_ = nullptr;
  std::string tipText_;
  HRGN outline_ = nullptr;
  RepeatTarget* repeat_ = nullptr;
};
