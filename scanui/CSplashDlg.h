// The splash window shown while the skinned scan dialog builds itself: the
// edition's picture and an optional text.
#pragma once

#include <memory>
#include <string>

#include "CUiDib.h"
#include "DrawnDialog.h"

class CSplashDlg : public DrawnDialog {
 public:
  CSplashDlg(const std::string& text, HWND parent);
  // Modeless; the object deletes itself when its window is destroyed.
  HWND Show();
  bool HasPicture() const { return picture_ != nullptr; }

 protected:
  bool OnInit() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;
  void OnDestroy() override;

 private:
  std::unique_ptr<CUiDib> picture_;
};
