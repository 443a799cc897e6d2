#include "TextRingCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Indices of calls whose needs add up to exactly target, each strictly
// smaller than the largest need (so none of them wraps on the way); empty
// when there is no such sequence.
std::vector<size_t> PlanFill(const std::vector<size_t>& needs, size_t largest, size_t target) {
  std::vector<int> via(target + 1, -1);
  std::vector<bool> reachable(target + 1, false);
  reachable[0] = true;
  for (size_t amount = 1; amount <= target; ++amount)
    for (size_t i = 0; i < needs.size(); ++i)
      if (needs[i] < largest && needs[i] <= amount && reachable[amount - needs[i]]) {
        reachable[amount] = true;
        via[amount] = static_cast<int>(i);
        break;
      }
  std::vector<size_t> plan;
  if (!reachable[target]) return plan;
  for (size_t amount = target; amount > 0; amount -= needs[static_cast<size_t>(via[amount])])
    plan.push_back(static_cast<size_t>(via[amount]));
  return plan;
}

}  // namespace

TextRingResult CheckTextRing(size_t ringSize, const std::vector<TextCall>& calls) {
  TextRingResult result;
  std::vector<std::string> texts;
  std::vector<size_t> needs;
  for (const auto& call : calls) {
    texts.emplace_back(call());
    needs.push_back(texts.back().size() + 1);
  }

  // Find the ring's start: call the first export until its copy moves back.
  const char* previous = calls[0]();
  const char* start = nullptr;
  for (size_t i = 0; i <= ringSize && !start; ++i) {
    const char* copy = calls[0]();
    if (copy < previous) start = copy;
    previous = copy;
  }
  if (!start) {
    ADD_FAILURE() << "the ring never started over";
    return result;
  }

  size_t position = needs[0];
  std::vector<std::pair<const char*, size_t>> live = {{start, 0}};
  auto step = [&](size_t index) {
    const size_t need = needs[index];
    const bool wraps = need >= ringSize - position;
    const char* copy = calls[index]();
    EXPECT_EQ(copy, wraps ? start : start + position) << "copy of " << need << " bytes at offset " << position;
    if (wraps) {
      result.wrapped = true;
      if (need == ringSize - position) result.exactFitWrapped = true;
      live.clear();
      position = 0;
    }
    position += need;
    live.emplace_back(copy, index);
    for (const auto& [where, text] : live) EXPECT_EQ(std::string(where), texts[text]);
  };

  // A run of shorter texts that leaves exactly the longest one's need free,
  // then the longest one; where the texts allow no such run, plain calls.
  const size_t longest = static_cast<size_t>(std::max_element(needs.begin(), needs.end()) - needs.begin());
  const size_t remaining = ringSize - position;
  const std::vector<size_t> plan = remaining > needs[longest]
                                       ? PlanFill(needs, needs[longest], remaining - needs[longest])
                                       : std::vector<size_t>();
  if (!plan.empty()) {
    for (size_t index : plan) step(index);
    step(longest);
  }
  // Then round after round through all texts until the ring starts over.
  result.wrapped = false;
  for (size_t i = 0; i <= ringSize && !result.wrapped; ++i) step(i % calls.size());
  EXPECT_TRUE(result.wrapped);
  return result;
}
