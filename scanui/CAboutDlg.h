// The About box: product, connection and model, web address, notices and
// company name, drawn by the box itself in either look.
#pragma once

#include <string>

#include "DrawnDialog.h"
#include "SmallDialogLayout.h"

class CUiDib;

class CAboutDlg : public DrawnDialog {
 public:
  CAboutDlg();
  const AboutRows& Rows() const { return rows_; }
  const RECT& LinkRect() const { return linkRect_; }

 protected:
  bool OnInit() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;
  bool OnMouseMove(UINT flags, POINT point) override;
  bool OnLButtonDown(UINT flags, POINT point) override;

 private:
  void DrawContents(HDC dc, int width, int height);
  void DrawHeader(HDC dc, int width);
  void DrawCentredLine(HDC dc, const std::string& text, int width, COLORREF colour);

  bool standardLook_ = true;
  CUiDib* background_ = nullptr;
  HICON icon_ = nullptr;
  AboutRows rows_;
  std::string webAddress_, notices_[2], productLine_, companyName_;
  bool linkHovered_ = false;
  RECT linkRect_{};
  int y_ = 0;
};
