// Ids of the library's string table.
#pragma once

#include <string>

enum OemText : unsigned {
  kKeyNameText = 1,        // key k's name at kKeyNameText + k
  kKeyBlockText = 8,       // eight texts per key, in the order of the names below
  kUiAttributeText = 56,   // the four integers of UiAttributes
  kShortcutText = 60,      // attribute 14 of each key
  kFlag15Text = 66,
  kKeyGreyText = 72,
  kFlag16Text = 73,
  kFlag17Text = 79,
  kCaptionText = 85,       // attribute 2 of each key
  kFlag18Text = 91,
  kMainTitleText = 97,
  kEditionText = 98,
  kExtraOcrText = 99,      // four texts per slot: key, window class, script, display name
};

// The library's text of that id, in the ANSI code page; empty when absent.
std::string LoadOemText(unsigned id);
