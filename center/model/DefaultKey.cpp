/*
 * Builds the six keys' shipped assignments from the OEM library's attribute texts and gives each
 * key a label from the string library. Numeric attributes go through atoi, so a missing or
 * non-numeric text reads as 0. This includes UiShortcut, whose default of -1 is always
 * overwritten.
 */
#include "DefaultKey.h"

#include <cstdlib>

#include "TextCompare.h"

namespace {

constexpr int kStandardLabels[kKeyCount] = {1, 21, 3, 4, 5, 6};
constexpr int kFiveKeyLabels[kKeyCount] = {4, 5, 6, 2, 3, 10};

int Number(const KeyAttributeText& attribute, int key, int id) {
  return std::atoi(attribute(key, id).c_str());
}

}  // namespace

int KeyLabelId(int key, int oemId, const std::string& mainTitle) {
  if (key < 0 || key >= kKeyCount) return 0;
  if (oemId == kFiveKeyEdition) return kFiveKeyLabels[key];
  // One edition swaps the OCR and copy keys.
  if (mainTitle == "NimboKey" && (key == 2 || key == 3)) return key == 2 ? 4 : 3;
  return kStandardLabels[key];
}

std::array<DefaultKey, kKeyCount> LoadDefaultKeys(const DefaultKeySource& source) {
  std::array<DefaultKey, kKeyCount> keys;
  for (int i = 0; i < kKeyCount; ++i) {
    DefaultKey& k = keys[i];
    const KeyAttributeText& a = source.attribute;
    k.AppKey = a(i, 0);
    k.WindowClass = a(i, 1);
    k.Caption = a(i, 2);
    k.CommandScript = a(i, 3);
    k.UiAction = Number(a, i, 4);
    k.Resolution = Number(a, i, 10);
    k.ScanMode = Number(a, i, 11);
    k.UiShortcut = Number(a, i, 14);
    k.HasPicture2 = Number(a, i, 15);
    k.HasPictures34 = Number(a, i, 16);
    k.Transparent = Number(a, i, 17);
    k.Framed = Number(a, i, 18);
    // With colour copy on, a key whose AppKey matches NboCopy in any letter case scans with mode
    // 0.
    if (source.useColorCopy && EqualNoCase(k.AppKey, "NboCopy")) k.ScanMode = 0;
    k.Label = source.text(KeyLabelId(i, source.oemId, source.mainTitle));
  }
  return keys;
}
