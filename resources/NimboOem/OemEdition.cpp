// The edition's id, title, layout attributes and extra OCR application.
#include "NimboOem.h"
#include "OemTexts.h"

#include "DecimalValue.h"
#include "StringRing.h"

#include <algorithm>
#include <cstring>

namespace {

// Each text export has its own ring, so a title copy survives any number of extra-OCR calls and
// the reverse.
StringRing<4096> titleRing;
StringRing<4096> extraOcrRing;

// Text offsets of the fields key, window class, display name and command
// script within a slot's four texts.
constexpr unsigned kExtraOcrField[] = {0, 1, 3, 2};

}  // namespace

// Only the first character counts: "3x" gives 3, while an empty or non-digit text gives 0.
extern "C" WORD __cdecl NBOOEM_GetOEMID(void) {
  const std::string edition = LoadOemText(kEditionText);
  return !edition.empty() && edition[0] >= '0' && edition[0] <= '9' ? static_cast<WORD>(edition[0] - '0') : 0;
}

extern "C" const char* __cdecl NBOOEM_GetMainTitle(void) { return titleRing.Copy(LoadOemText(kMainTitleText)); }

extern "C" void __cdecl NBOOEM_GetUIAttrib(UiAttributes* attributes) {
  if (!attributes) return;
  attributes->PlainLayout = DecimalValue(LoadOemText(kUiAttributeText).c_str());
  attributes->Attribute2 = DecimalValue(LoadOemText(kUiAttributeText + 1).c_str());
  attributes->Attribute3 = DecimalValue(LoadOemText(kUiAttributeText + 2).c_str());
  attributes->Attribute4 = DecimalValue(LoadOemText(kUiAttributeText + 3).c_str());
  const std::string title = LoadOemText(kMainTitleText);
  std::memset(attributes->Title, 0, sizeof attributes->Title);
  // At most 29 bytes are copied after the zeroing, so Title always stays terminated; a
  // 40-character title is cut to 29.
  std::memcpy(attributes->Title, title.data(), std::min(title.size(), sizeof attributes->Title - 1));
  attributes->KeyGrey = DecimalValue(LoadOemText(kKeyGreyText).c_str());
}

extern "C" const char* __cdecl NBOOEM_GetExtraOCR(int slot, int field) {
  if (slot != 0 && slot != 1) return nullptr;
  // A bad field still gets an empty text, unlike a bad slot, which gets null.
  if (field < 0 || field > 3) return extraOcrRing.Copy("");
  // For example, slot 1, field 2 reads kExtraOcrText + 4 + 3.
  return extraOcrRing.Copy(LoadOemText(kExtraOcrText + 4 * static_cast<unsigned>(slot) + kExtraOcrField[field]));
}
