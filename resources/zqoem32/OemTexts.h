// Ids of the library's string table, and its texts.
#pragma once

#include <string>

enum OemText : unsigned {
  kIniFileText = 7,         // "zqoem.ini"
  kModelSectionText = 8,    // "model_list"
  kModelDefaultText = 9,    // "Scanner"
  kVersionSectionText = 10, // "version"
  kVersionDefaultText = 11, // "0.00"
  kVersionKeyText = 12,     // "ver"
  kCompanyText = 19,
  kScanProgressKeyText = 46,
  kSwitchSectionText = 48,  // "OEM Setting"
  kStandardUiKeyText = 49,
  kCompanyNameKeyText = 50,
  kCopyRightKeyText = 51,
  kWebSiteKeyText = 52,
};

// The library's text of that id, in the ANSI code page; empty when absent.
std::string LoadOemText(unsigned id);
