/*
 * OnPaint hands the buffered canvas to the subclass's Draw, and DrawBackground stretches a skin
 * picture over the whole canvas.
 */
#include "DrawnDialog.h"

#include "CUiDib.h"
#include "DialogPainting.h"
#include "UiEnvironment.h"

DrawnDialog::DrawnDialog(UINT templateId, const std::string& text, HWND parent)
    : Dialog(ScanUiEnvironment().resources, templateId), text_(text), parent_(parent) {}

bool DrawnDialog::OnPaint() {
  PaintBuffered(Handle(), [this](const OffscreenBitmap& canvas, HDC paintDc) { Draw(canvas, paintDc); });
  return true;
}

void DrawnDialog::DrawBackground(const CUiDib* picture, const OffscreenBitmap& canvas, HDC paintDc) {
  if (!picture) return;
  // The picture's palette is selected into both the window's DC and the canvas DC before the
  // picture is drawn on the canvas.
  const PaletteSelection paintPalette(paintDc, picture->GetPalette());
  const PaletteSelection canvasPalette(canvas.Dc(), picture->GetPalette());
  picture->Draw(canvas.Dc(), POINT{0, 0}, RECT{0, 0, canvas.Width(), canvas.Height()}, false);
}
