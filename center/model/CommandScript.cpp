/*
 * Splits a key's script on whitespace; each word's first character is its letter, and its number
 * is parsed from the second character, defaulting to 0.
 */
#include "CommandScript.h"

#include <sstream>

#include "ScanRectCodec.h"

std::vector<ScriptToken> ParseCommandScript(const std::string& script) {
  std::vector<ScriptToken> tokens;
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    size_t number = 1;
    tokens.push_back(ScriptToken{word[0], ScanRectCodec::NextNumber(word, number, 0)});
  }
  return tokens;
}
