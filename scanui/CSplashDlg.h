// The splash window shown while the skinned scan dialog builds itself: the
// edition's picture and an optional text.
#pragma once

#include <memory>
#include <string>

#include "CUiDib.h"
#include "Dialog.h"

class CSplashDlg : public Dialog {
 public:
  CSplashDlg(const std::string& text, HWND parent);
  // Modeless; the object deletes itself when its window is destroyed.
  HWND Show();
  bool HasPicture() const { return picture_ != nullptr; }

 protected:
  bool OnInit() override;
  bool OnEraseBackground(HDC) override { return true; }
  bool OnPaint() override;
  void OnDestroy() override;

 private:
  std::string text_;
  HWND parent_;
  std::unique_ptr<CUiDib> picture_;
};
