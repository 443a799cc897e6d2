/*
 * Builds the user's warnings from string-library texts by id, with the first "%s" replaced.
 */
#include "ActionTexts.h"

std::string FormatWarning(const std::string& text, const std::string& argument) {
  const size_t at = text.find("%s");
  if (argument.empty() || at == std::string::npos) return text;
  // For example, "Cannot find %s." with "Ulead" becomes "Cannot find Ulead.".
  return text.substr(0, at) + argument + text.substr(at + 2);
}

void ShowWarning(UserNotices& notices, const ActionTexts& texts, int textId, const std::string& argument) {
  // Without a text lookup the warning box shows empty text.
  notices.Warn(FormatWarning(texts.text ? texts.text(textId) : std::string(), argument));
}
