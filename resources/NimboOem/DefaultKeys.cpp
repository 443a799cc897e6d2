// NBOOEM_GetDefKeyString and NBOOEM_GetDefKeyImg: the default assignment of
// each scanner key, found through the key's name text.
#include "NimboOem.h"
#include "OemPictures.h"
#include "OemTexts.h"

#include "StringRing.h"

#include <string.h>

#include <iterator>

namespace {

StringRing<4096> ring;

// The names in the order of the key blocks, pictures and icons.
const char* const kKeyNames[] = {"preview", "scan", "ocr", "copy", "fax", "email"};

struct KeyImages {
  unsigned pictures[4];  // attributes 5 to 8
  unsigned icon;         // attribute 9
};
const KeyImages kKeyImages[] = {
    {{143, 151, 162, 161}, 133}, {{142, 152, 164, 153}, 129}, {{139, 150, 160, 159}, 132},
    {{136, 147, 154, 163}, 135}, {{138, 149, 158, 157}, 131}, {{137, 148, 156, 155}, 130},
};

// The position of key k's name among the six names, -1 when it matches none.
int KeyPosition(int key) {
  if (key < 0 || key >= 0xFFFF) return -1;
  const std::string name = LoadOemText(kKeyNameText + static_cast<unsigned>(key));
  for (size_t p = 0; p < std::size(kKeyNames); ++p)
    if (_stricmp(name.c_str(), kKeyNames[p]) == 0) return static_cast<int>(p);
  return -1;
}

// The id of the attribute's text for the key at position p, 0 for none.
unsigned AttributeText(int p, int attribute) {
  const unsigned block = kKeyBlockText + 8 * static_cast<unsigned>(p);
  const unsigned position = static_cast<unsigned>(p);
  switch (attribute) {
    case 0: return block;
    case 1: return block + 1;
    case 2: return kCaptionText + position;
    case 3: return block + 2;
    case 4: return block + 3;
    case 10: case 11: case 12: case 13: return block + 4 + static_cast<unsigned>(attribute - 10);
    case 14: return kShortcutText + position;
    case 15: return kFlag15Text + position;
    case 16: return kFlag16Text + position;
    case 17: return kFlag17Text + position;
    case 18: return kFlag18Text + position;
    default: return 0;  // 7, 8 and unknown attributes
  }
}

}  // namespace

extern "C" const char* __cdecl NBOOEM_GetDefKeyString(int key, int attribute) {
  if (attribute == 5 || attribute == 6 || attribute == 9) return nullptr;
  const int position = KeyPosition(key);
  const unsigned id = position < 0 ? 0 : AttributeText(position, attribute);
  return ring.Copy(id ? LoadOemText(id) : std::string());
}

extern "C" void* __cdecl NBOOEM_GetDefKeyImg(int key, int attribute) {
  const int position = KeyPosition(key);
  if (position < 0) return nullptr;
  const KeyImages& images = kKeyImages[position];
  if (attribute >= 5 && attribute <= 8) return const_cast<void*>(LoadOemPicture(images.pictures[attribute - 5]));
  if (attribute == 9) return LoadOemIcon(static_cast<int>(images.icon));
  return nullptr;
}
