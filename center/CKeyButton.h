// An owner-drawn key button: the key's pictures (picture mode) or an
// application's icon on the key's background (icon mode), drawn off-screen,
// the mask colour transparent when asked.
#pragma once

#include <windows.h>

#include "CKeyImage.h"
#include "KeyButtonFace.h"

struct KeyButtonPictures {
  const CKeyImage* picture1 = nullptr;
  const CKeyImage* picture2 = nullptr;
  const CKeyImage* picture3 = nullptr;
  const CKeyImage* picture4 = nullptr;
  HICON icon = nullptr;
};

class CKeyButton {
 public:
  CKeyButton(const KeyButtonPictures& pictures, bool iconMode, bool transparent, bool framed, COLORREF mask);

  void Attach(HWND button) { hwnd_ = button; }
  HWND Handle() const { return hwnd_; }
  // Mode 0: pictures 1 and 2; mode 1: the icon. Redraws the button.
  void SetImages(const CKeyImage* picture1, const CKeyImage* picture2, HICON icon, bool iconMode);
  void DrawItem(const DRAWITEMSTRUCT& item);
  // WM_QUERYNEWPALETTE / WM_PALETTECHANGED: whether colours changed.
  bool RealizeOwnPalette(bool background);
  bool IconMode() const { return iconMode_; }

 private:
  const CKeyImage* Picture(KeyButtonFace::Picture which) const;
  void DrawFace(HDC dc, const KeyButtonFace& face) const;

  HWND hwnd_ = nullptr;
  KeyButtonPictures pictures_;
  bool iconMode_;
  bool transparent_;
  bool framed_;
  COLORREF mask_;
  HPALETTE palette_ = nullptr;
};
