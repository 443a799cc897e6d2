// The key-action dispatcher: runs one of a key's six default actions. The
// actions themselves (dialog shortcut, copy, fax, e-mail, applications) are
// still to come; for now every action is recorded in the trace.
#pragma once

#include <array>
#include <string>

#include "CenterTrace.h"
#include "DefaultKey.h"

class CKeyActionDispatcher {
 public:
  CKeyActionDispatcher(const std::array<DefaultKey, kKeyCount>& keys, std::string scanUiIni, CenterTrace& trace)
      : keys_(keys), scanUiIni_(std::move(scanUiIni)), trace_(trace) {}

  void Execute(int action);

 private:
  const std::array<DefaultKey, kKeyCount>& keys_;
  std::string scanUiIni_;
  CenterTrace& trace_;
};
