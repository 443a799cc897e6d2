/*
 * Chooses the picture and rectangles a key button draws. Icon mode centres a 32 x 32 icon and uses
 * picture 3 or 4 as background, picture mode fills the button with picture 1 or 2, and a selected
 * button shifts both rectangles by the press offset.
 */
#include "KeyButtonFace.h"

namespace {

Box Moved(const Box& b, int d) { return Box{b.left + d, b.top + d, b.right + d, b.bottom + d}; }

}  // namespace

KeyButtonFace ChooseKeyButtonFace(const KeyButtonLook& look, int width, int height, bool selected) {
  constexpr int kIcon = 32;
  KeyButtonFace face;
  face.whole = Box{0, 0, width, height};
  if (look.iconMode) {
    const int left = (width - kIcon) / 2;
    // Unframed buttons place the icon as far from the top as from the left side.
    const int top = look.framed ? (height - kIcon) / 2 : left;
    face.content = Box{left, top, left + kIcon, top + kIcon};
    face.picture = selected && look.hasPicture4 ? KeyButtonFace::kPicture4
                   : look.hasPicture3           ? KeyButtonFace::kPicture3
                                                : KeyButtonFace::kNone;
  } else {
    face.content = face.whole;
    face.picture = selected && look.hasPicture2 ? KeyButtonFace::kPicture2 : KeyButtonFace::kPicture1;
  }
  if (selected) {
    face.whole = Moved(face.whole, look.pressOffset);
    face.content = Moved(face.content, look.pressOffset);
  }
  return face;
}
