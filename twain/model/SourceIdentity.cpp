/*
 * Builds the source's TWAIN identity and reads and writes TWAIN's fixed-size text fields.
 * MakeSourceIdentity drops the version text's first character, keeps up to 19 characters as the
 * version info and takes its numbers from ParseVersion.
 */
#include "SourceIdentity.h"

#include <cctype>
#include <cstring>

namespace {

constexpr size_t kVersionInfoChars = 19;

TW_UINT16 LeadingNumber(const std::string& text, size_t maxDigits) {
  TW_UINT16 value = 0;
  // Reads digits from the start until a non-digit or maxDigits: "10b" with 2 gives 10, an empty
  // text gives 0.
  for (size_t i = 0; i < text.size() && i < maxDigits && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = static_cast<TW_UINT16>(value * 10 + (text[i] - '0'));
  return value;
}

}  // namespace

VersionNumbers ParseVersion(const std::string& info) {
  const size_t dot = info.find('.');
  if (dot == std::string::npos) return {0, 0};
  // Example: "3.456" gives 3 and 45, only two digits counting after the first '.'.
  return {LeadingNumber(info.substr(0, dot), 5), LeadingNumber(info.substr(dot + 1), 2)};
}

void PutTwainText(char* field, size_t fieldBytes, const std::string& text) {
  // fieldBytes must be at least 1; the whole field is zeroed first, so the text always ends in a
  // NUL.
  const size_t chars = text.size() < fieldBytes - 1 ? text.size() : fieldBytes - 1;
  std::memset(field, 0, fieldBytes);
  std::memcpy(field, text.data(), chars);
}

std::string TwainText(const char* field, size_t fieldBytes) {
  const void* end = std::memchr(field, 0, fieldBytes);
  return std::string(field, end ? static_cast<const char*>(end) - field : fieldBytes);
}

TW_IDENTITY MakeSourceIdentity(const std::string& family, const std::string& product,
                               const std::string& versionText) {
  TW_IDENTITY identity{};
  // An empty text gives empty info and version 0.0.
  const std::string info = versionText.empty() ? std::string() : versionText.substr(1, kVersionInfoChars);
  const VersionNumbers numbers = ParseVersion(info);
  identity.Version.MajorNum = numbers.MajorNum;
  identity.Version.MinorNum = numbers.MinorNum;
  identity.Version.Language = TWLG_USA;
  identity.Version.Country = TWCY_USA;
  PutTwainText(identity.Version.Info, sizeof identity.Version.Info, info);
  identity.ProtocolMajor = 1;
  identity.ProtocolMinor = 6;
  identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
  PutTwainText(identity.Manufacturer, sizeof identity.Manufacturer, "Torvane");
  PutTwainText(identity.ProductFamily, sizeof identity.ProductFamily, family);
  PutTwainText(identity.ProductName, sizeof identity.ProductName, product);
  return identity;
}
