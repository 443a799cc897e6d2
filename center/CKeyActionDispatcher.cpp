/*
 * Records each action in the trace, naming the key for valid indexes.
 */
#include "CKeyActionDispatcher.h"

void CKeyActionDispatcher::Execute(int action) {
  const std::string name = action >= 0 && action < kKeyCount ? keys_[action].AppKey : "";
  trace_.Line("Execute " + std::to_string(action) + " " + name + "\n");
}
