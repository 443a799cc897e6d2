// The settings panel's one-line description of the selected value.
#pragma once

#include <string>

#include "UiWindow.h"

// A text label window: the text, colours, alignment and inverse flag set at construction, and a
// palette that exists between OnCreate and OnDestroy.
class CInfoWnd : public UiWindow {
 public:
  // The values alignment_ takes; any other value is drawn as left-aligned.
  enum Alignment { kLeft = 0, kCentred = 1, kRight = 2 };

  CInfoWnd(const std::string& text, short alignment, COLORREF textColour, COLORREF backColour, bool inverse);
  HWND CreateDisplay(HWND parent, const RECT& rect, UINT id);
  void SetText(const std::string& text);
  void SetTextColour(COLORREF colour);

 protected:
  bool OnCreate() override;
  void OnDestroy() override;
  void Draw(const OffscreenBitmap& canvas, HDC paintDc) override;

 private:
  COLORREF textColour_, backColour_;
  std::string text_;
  bool inverse_;
  short alignment_;
  // Created in OnCreate, deleted and set back to null in OnDestroy.
  HPALETTE palette_ = nullptr;
};
