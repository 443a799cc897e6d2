// A memory device context with a bitmap compatible with a window's context:
// windows draw into it and copy it to the screen in one step.
#pragma once

#include <windows.h>

class OffscreenBitmap {
 public:
  OffscreenBitmap(HDC compatible, int width, int height);
  OffscreenBitmap(const OffscreenBitmap&) = delete;
  OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;
  ~OffscreenBitmap();

  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Ok() const { return dc_ && bitmap_; }
  void Fill(COLORREF colour) const;
  // Copies the whole bitmap to (x, y) of the target.
  void CopyTo(HDC target, int x = 0, int y = 0) const;

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  int width_, height_;
};

// Selects and realises a palette in a context for the scope (nothing for null).
class PaletteSelection {
 public:
  PaletteSelection(HDC dc, HPALETTE palette);
  PaletteSelection(const PaletteSelection&) = delete;
  PaletteSelection& operator=(const PaletteSelection&) = delete;
  ~PaletteSelection();

 private:
  HDC dc_;
  HPALETTE old_ = nullptr;
};

// A logical palette of the colours of a DIB colour table; null for none.
HPALETTE CreatePaletteFromTable(const RGBQUAD* table, int count);
