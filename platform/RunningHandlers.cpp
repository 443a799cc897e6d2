#include "RunningHandlers.h"

#include <vector>

namespace {

int depth = 0;

std::vector<std::function<void()>>& Waiting() {
  static std::vector<std::function<void()>> waiting;
  return waiting;
}

}  // namespace

RunningHandlers::Scope::Scope() { ++depth; }

RunningHandlers::Scope::~Scope() {
  if (--depth == 0) RunWaiting();
}

bool RunningHandlers::Any() { return depth > 0; }

void RunningHandlers::AfterHandlers(std::function<void()> release) {
  if (depth > 0) {
    Waiting().push_back(std::move(release));
    return;
  }
  release();
}

// A release may destroy windows, whose handlers run and return meanwhile:
// what they leave waiting is run in the same round.
void RunningHandlers::RunWaiting() {
  while (depth == 0 && !Waiting().empty()) {
    std::vector<std::function<void()>> round;
    round.swap(Waiting());
    for (std::function<void()>& release : round) release();
  }
}
