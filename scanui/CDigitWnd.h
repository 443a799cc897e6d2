// The settings panel's number display: the value in bitmap digits.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "CUiDib.h"
#include "UiWindow.h"

class CDigitWnd : public UiWindow {
 public:
  CDigitWnd(int pictureBaseId, int value, bool noTrueGray, int digits);

  HWND CreateDisplay(HWND parent, const RECT& rect, UINT id);
  void SetValue(int value);
  // Mode 1 shows an exposure with the colour mark of the colour index (0-2).
  void SetMode(int mode, int colourIndex);
  const std::vector<RECT>& Cells() const { return cells_; }

 protected:
  bool OnCreate() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;

 private:
  int pictureBaseId_;
  int value_;
  bool noTrueGray_;
  int digits_;
  int mode_ = 0, colourIndex_ = 0;
  std::array<CUiDib*, 11> digitPictures_{};
  std::array<CUiDib*, 3> markPictures_{};
  std::vector<std::unique_ptr<CUiDib>> own_;
  std::vector<RECT> cells_;
};
