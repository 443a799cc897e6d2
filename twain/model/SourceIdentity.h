// The source's TWAIN identity at load, from the edition's texts, and the
// bounded reading of TWAIN's fixed-size text fields.
#pragma once

#include "TwainRecords.h"

#include <string>

struct VersionNumbers {
  TW_UINT16 MajorNum;
  TW_UINT16 MinorNum;
};

// "2.10" -> 2, 10; at most two digits count after the '.'; no '.' -> 0, 0.
VersionNumbers ParseVersion(const std::string& info);

// versionText is the edition's version with its leading letter ("V2.10").
TW_IDENTITY MakeSourceIdentity(const std::string& family, const std::string& product,
                               const std::string& versionText);

// Copies text into a TWAIN text field of fieldBytes, cut to fit with its NUL.
void PutTwainText(char* field, size_t fieldBytes, const std::string& text);
// The text of a field that may lack its NUL.
std::string TwainText(const char* field, size_t fieldBytes);
