/*
 * Maps the system's language code to its index in kCodes, then lets a matching LangTest name
 * override it; all names compare without case.
 */
#include "LanguageDetect.h"

#include "TextCompare.h"

namespace {

const char* const kCodes[] = {"enu", "cht", "chs", "jpn", "LangTest"};
const char* const kTestNames[] = {"english", "Tchinese", "Schinese", "Japanese"};
const char* const kNames[] = {"English", "TradChinese", "SimpChinese", "Japanese"};

}  // namespace

int DetectLanguage(const std::string& systemLanguage, const std::string& langTest) {
  int language = kOtherLanguage;
  // A system code of "LangTest" yields 4, which LanguageName reports as unknown.
  for (int i = 0; i < 5; ++i) {
    if (EqualNoCase(systemLanguage, kCodes[i])) {
      language = i;
      break;
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (EqualNoCase(langTest, kTestNames[i])) return i;
  }
  return language;
}

const char* LanguageName(int language) {
  return language >= 0 && language < 4 ? kNames[language] : "unknown";
}
