// The bar of the scan dialog with two faces, a text face and a progress face,
// that slides from one to the other.
#pragma once

#include <memory>
#include <string>

#include "CUiDib.h"
#include "ProgressBarModel.h"
#include "UiWindow.h"

class CProgressBarWnd : public UiWindow {
 public:
  static constexpr UINT kId = 2071;

  HWND CreateBar(HWND parent, const RECT& rect);
  void SetPercent(int percent);
  void SetText(const std::string& text);
  void ShowProgressFace();
  void ShowTextFace();
  const ProgressBarModel& Model() const { return model_; }

 protected:
  bool OnCreate() override;
  void OnDestroy() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;

 private:
  void DrawTextFace(HDC dc, int width, int height, int y) const;
  void DrawProgressFace(HDC dc, int width, int height, int y) const;
  void Slide(const OffscreenBitmap& canvas, HDC paintDc);

  ProgressBarModel model_;
  std::string text_;
  bool standardUi_ = true;
  CUiDib* barPicture_ = nullptr;
  CUiDib* textPicture_ = nullptr;
  std::unique_ptr<CUiDib> ownBar_, ownText_;
  HFONT font_ = nullptr;
};
