#include "CommandScript.h"

#include <cctype>
#include <climits>
#include <sstream>

namespace {

// The leading decimal number of text (an optional sign, then digits),
// saturating at the int range; 0 when there is none.
int LeadingNumber(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  value = negative ? -value : value;
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

std::vector<ScriptToken> ParseCommandScript(const std::string& script) {
  std::vector<ScriptToken> tokens;
  std::istringstream words(script);
  std::string word;
  while (words >> word) tokens.push_back(ScriptToken{word[0], LeadingNumber(word.substr(1))});
  return tokens;
}
