// The texts the key actions show and write: the string library's texts by
// id, the data source's product name and the program's folder.
#pragma once

#include <string>

#include "ActionPorts.h"
#include "DefaultKey.h"

struct ActionTexts {
  StringText text;          // NimboStr by id
  std::string productName;  // the data source's product name (zqoem32 1001)
  std::string programFolder;
};

// The string library's warning id with its "%s" replaced by argument (when
// not empty), shown in a warning box.
void ShowWarning(UserNotices& notices, const ActionTexts& texts, int textId, const std::string& argument);

// The text with its first "%s" replaced by argument; unchanged when argument is empty.
std::string FormatWarning(const std::string& text, const std::string& argument);
