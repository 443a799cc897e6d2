// The user-interface language: 0 English, 1 traditional Chinese, 2
// simplified Chinese, 3 Japanese, 4 the test code, 5 other.
#pragma once

#include <string>

inline constexpr int kJapanese = 3;
inline constexpr int kOtherLanguage = 5;

// systemLanguage: the system's three-letter language code; langTest: the
// LangTest switch, which decides when it names a language.
int DetectLanguage(const std::string& systemLanguage, const std::string& langTest);

// The debug dialog's name of a language.
const char* LanguageName(int language);
