// The key page's assignment list: an owner-drawn list box of fixed-height
// lines, each with its key's colour swatch before the text.
#pragma once

#include <windows.h>

#include <string>

class CKeyColorList {
 public:
  virtual ~CKeyColorList() = default;
  void Attach(HWND control);
  HWND Handle() const { return control_; }

  virtual void AddLine(const std::string& text) const;
  void SetLine(int line, const std::string& text) const;
  virtual void ResetContent() const;
  void DrawItem(const DRAWITEMSTRUCT& item) const;

 protected:
  virtual void SetLineHeight(int height) const;

  HWND control_ = nullptr;
};
