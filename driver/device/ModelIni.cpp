/*
 * Reads and writes single keys of one INI section through the Windows private-profile calls, with
 * no cache. Int and Numbers both go through Text, which fetches the raw string into a zero-filled
 * buffer, and then through strtol-based parsing. Values that overflow their target are clamped,
 * not wrapped: 16 bits for list entries and the int range for single numbers.
 */
#include "ModelIni.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one decimal integer with an optional sign at text; false when there is none.
bool ReadNumber(const char*& text, long& value) {
  char* end = nullptr;
  errno = 0;
  // strtol skips leading white space itself and stops at the first character that is not part of a
  // number, so "12abc" yields 12 and leaves text at "abc".
  value = std::strtol(text, &end, 10);
  // No digits were consumed, so text stays where it was and the caller sees no number.
  if (end == text) return false;
  text = end;
  return true;
}

int16_t Saturate16(long value) { return int16_t(std::clamp<long>(value, INT16_MIN, INT16_MAX)); }

}  // namespace

int ParseNumbers(const char* text, int16_t* out, int count) {
  int found = 0;
  // Stops after count numbers or at the first word strtol cannot read; e.g. "10 20 x 30" with
  // count 4 stores 10 and 20 and returns 2.
  while (found < count) {
    while (IsBlank(*text)) ++text;
    long value = 0;
    if (!ReadNumber(text, value)) break;
    // e.g. 40000 is stored as 32767 and -40000 as -32768.
    out[found++] = Saturate16(value);
  }
  return found;
}

std::string ModelIni::Text(const char* key, const char* fallback, size_t maxChars) const {
  // One byte more than maxChars for the terminator; the profile call cuts longer values to fit the
  // buffer.
  std::vector<char> buffer(maxChars + 1, '\0');
  GetPrivateProfileStringA(section_.c_str(), key, fallback, buffer.data(), DWORD(buffer.size()), path_.c_str());
  return buffer.data();
}

int ModelIni::Int(const char* key, int fallback) const {
  // A missing key gives an empty text, so the fallback comes from the failed read below rather
  // than from the profile call.
  const std::string text = Text(key, "", 31);
  const char* p = text.c_str();
  while (IsBlank(*p)) ++p;
  long value = 0;
  if (!ReadNumber(p, value)) return fallback;
  return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int ModelIni::Numbers(const char* key, const char* fallback, int16_t* out, int count, size_t maxChars) const {
  return ParseNumbers(Text(key, fallback, maxChars).c_str(), out, count);
}

bool ModelIni::Write(const char* key, const char* text) const {
  return WritePrivateProfileStringA(section_.c_str(), key, text, path_.c_str()) != 0;
}

bool ModelIni::WriteInt(const char* key, int value) const {
  return Write(key, std::to_string(value).c_str());
}
