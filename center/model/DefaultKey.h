// A key's shipped assignment from the OEM library (texts and numbers; the
// pictures are the window side's) and its label.
#pragma once

#include <array>
#include <functional>
#include <string>

inline constexpr int kKeyCount = 6;
inline constexpr int kFiveKeyEdition = 3;  // OEM id of the edition with five keys

struct DefaultKey {
  std::string AppKey, WindowClass, Caption, CommandScript, Label;
  int UiAction = 0, Resolution = 0, ScanMode = 0, UiShortcut = -1;
  int HasPicture2 = 0, HasPictures34 = 0, Transparent = 0, Framed = 0;
};

// The OEM library's attribute text of a key, and the string library's text of an id.
using KeyAttributeText = std::function<std::string(int key, int attribute)>;
using StringText = std::function<std::string(int id)>;

// The string-library id of key's label in the edition.
int KeyLabelId(int key, int oemId, const std::string& mainTitle);

struct DefaultKeySource {
  KeyAttributeText attribute;
  StringText text;
  int oemId = 0;
  std::string mainTitle;
  bool useColorCopy = false;
};

std::array<DefaultKey, kKeyCount> LoadDefaultKeys(const DefaultKeySource& source);
