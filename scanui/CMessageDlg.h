// The message dialog of the skinned look: one text, a warning icon and OK.
#pragma once

#include <memory>
#include <string>

#include "CUiDib.h"
#include "DrawnDialog.h"
#include "SmallDialogLayout.h"

class CMessageDlg : public DrawnDialog {
 public:
  // The background is the interface's bitmap 524 unless another id is given.
  CMessageDlg(const std::string& text, HWND parent, UINT backgroundId = 524);
  // Modal over the parent given at construction.
  INT_PTR Run() { return DoModal(parent_); }
  const MessageLayout& Layout() const { return layout_; }

 protected:
  bool OnInit() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;
  void OnDestroy() override;

 private:
  UINT backgroundId_;
  std::unique_ptr<CUiDib> background_;
  MessageLayout layout_;
};
