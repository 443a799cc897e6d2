// A key's command script: blank-separated tokens, each a letter and a
// decimal number ("m33013 d c1062 b1"); a missing number counts as 0.
#pragma once

#include <string>
#include <vector>

struct ScriptToken {
  char letter = 0;
  int number = 0;
};

std::vector<ScriptToken> ParseCommandScript(const std::string& script);
