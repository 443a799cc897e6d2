/*
 * Owner-drawn key button. ChooseKeyButtonFace picks a face from the button's look, size and
 * pressed state. DrawFace paints that face into an offscreen bitmap, which is then copied to the
 * screen or, in transparent mode, blitted with mask_ as the see-through colour. In icon mode a
 * picture fills the whole face and a 32-by-32 icon sits at the content corner. Otherwise the
 * button-face colour fills the face and the picture goes into the content area. The palette comes
 * from the first available picture when the button is built.
 */
#include "CKeyButton.h"

#include "OffscreenBitmap.h"

CKeyButton::CKeyButton(const KeyButtonPictures& pictures, bool iconMode, bool transparent, bool framed, COLORREF mask)
    : pictures_(pictures), iconMode_(iconMode), transparent_(transparent), framed_(framed), mask_(mask) {
  // palette_ comes from the first non-null picture, checked in order 1 to 4, and stays null if
  // there is none.
  for (const CKeyImage* p : {pictures.picture1, pictures.picture2, pictures.picture3, pictures.picture4}) {
    if (!palette_ && p) palette_ = p->GetPalette();
  }
}

void CKeyButton::SetImages(const CKeyImage* picture1, const CKeyImage* picture2, HICON icon, bool iconMode) {
  // Icon mode replaces only the icon; otherwise only pictures 1 and 2 change. Pictures 3 and 4
  // keep their values either way.
  if (iconMode) {
    pictures_.icon = icon;
  } else {
    pictures_.picture1 = picture1;
    pictures_.picture2 = picture2;
  }
  iconMode_ = iconMode;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

const CKeyImage* CKeyButton::Picture(KeyButtonFace::Picture which) const {
  switch (which) {
    case KeyButtonFace::kPicture1: return pictures_.picture1;
    case KeyButtonFace::kPicture2: return pictures_.picture2;
    case KeyButtonFace::kPicture3: return pictures_.picture3;
    case KeyButtonFace::kPicture4: return pictures_.picture4;
    // An unknown face gives no picture, so only the fill and icon are drawn.
    default: return nullptr;
  }
}

void CKeyButton::DrawFace(HDC dc, const KeyButtonFace& face) const {
  const CKeyImage* picture = Picture(face.picture);
  const RECT whole{face.whole.left, face.whole.top, face.whole.right, face.whole.bottom};
  const RECT content{face.content.left, face.content.top, face.content.right, face.content.bottom};
  if (iconMode_) {
    if (picture) {
      picture->Draw(dc, whole);
    } else {
      FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (pictures_.icon) DrawIconEx(dc, content.left, content.top, pictures_.icon, 32, 32, 0, nullptr, DI_NORMAL);
  } else {
    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
    if (picture) picture->Draw(dc, content);
  }
  if (framed_) {
    const HPEN pen = CreatePen(PS_INSIDEFRAME, 3, GetSysColor(COLOR_HIGHLIGHT));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The frame uses offscreen-bitmap coordinates with origin 0,0. It is inset 3 pixels, and the
    // 3-pixel pen is kept inside it by PS_INSIDEFRAME.
    Rectangle(dc, 3, 3, face.whole.Width() - 3, face.whole.Height() - 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
}

void CKeyButton::DrawItem(const DRAWITEMSTRUCT& item) {
  const int width = item.rcItem.right - item.rcItem.left, height = item.rcItem.bottom - item.rcItem.top;
  const KeyButtonLook look{iconMode_, framed_, pictures_.picture2 != nullptr, pictures_.picture3 != nullptr,
                           pictures_.picture4 != nullptr, 1};
  // ODS_SELECTED marks the pressed state.
  const KeyButtonFace face = ChooseKeyButtonFace(look, width, height, (item.itemState & ODS_SELECTED) != 0);
  const CKeyImage* picture = Picture(face.picture);
  // Without a button palette, the palette of the face's own picture is used.
  const HPALETTE palette = palette_ ? palette_ : picture ? picture->GetPalette() : nullptr;
  const PaletteSelection screenPalette(item.hDC, palette);
  OffscreenBitmap image(item.hDC, width, height);
  // If the offscreen bitmap cannot be made, nothing is painted.
  if (!image.Ok()) return;
  {
    const PaletteSelection imagePalette(image.Dc(), palette);
    DrawFace(image.Dc(), face);
  }
  if (!transparent_) {
    image.CopyTo(item.hDC, item.rcItem.left, item.rcItem.top);
    return;
  }
  // Pixels of the mask colour show the button face.
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  // The face colour is painted first, so mask-coloured pixels that TransparentBlt skips show it.
  TransparentBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, image.Dc(), 0, 0, width, height, mask_);
}

// The palette is realized in the button's own DC, then the old one is selected back. The button
// repaints only when entries changed, and the return value reports whether they did.
bool CKeyButton::RealizeOwnPalette(bool background) {
  if (!palette_ || !hwnd_) return false;
  const HDC dc = GetDC(hwnd_);
  const HPALETTE old = SelectPalette(dc, palette_, background ? TRUE : FALSE);
  const UINT changed = RealizePalette(dc);
  SelectPalette(dc, old, TRUE);
  ReleaseDC(hwnd_, dc);
  if (changed) InvalidateRect(hwnd_, nullptr, FALSE);
  return changed != 0;
}
