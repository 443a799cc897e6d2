/*
 * Owns a memory context with a selected bitmap and restores and frees both in reverse order;
 * PaletteSelection likewise puts back the context's previous palette when its scope ends.
 */
#include "OffscreenBitmap.h"

#include <vector>

OffscreenBitmap::OffscreenBitmap(HDC compatible, int width, int height) : width_(width), height_(height) {
  dc_ = CreateCompatibleDC(compatible);
  // A size of zero or less is clamped to 1 for the bitmap only; width_ and height_ keep the
  // requested values, which Fill and CopyTo use.
  bitmap_ = CreateCompatibleBitmap(compatible, width > 0 ? width : 1, height > 0 ? height : 1);
  if (dc_ && bitmap_) oldBitmap_ = SelectObject(dc_, bitmap_);
}

OffscreenBitmap::~OffscreenBitmap() {
  // The original bitmap is selected back first, since a bitmap still selected into a context
  // cannot be deleted.
  if (oldBitmap_) SelectObject(dc_, oldBitmap_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}

void OffscreenBitmap::Fill(COLORREF colour) const {
  const HBRUSH brush = CreateSolidBrush(colour);
  const RECT rect{0, 0, width_, height_};
  FillRect(dc_, &rect, brush);
  DeleteObject(brush);
}

void OffscreenBitmap::CopyTo(HDC target, int x, int y) const {
  BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

PaletteSelection::PaletteSelection(HDC dc, HPALETTE palette) : dc_(dc) {
  if (!palette) return;
  old_ = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
}

PaletteSelection::~PaletteSelection() {
  if (old_) SelectPalette(dc_, old_, FALSE);
}

HPALETTE CreatePaletteFromTable(const RGBQUAD* table, int count) {
  if (!table || count <= 0) return nullptr;
  std::vector<char> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i) {
    palette->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  }
  return CreatePalette(palette);
}
