#include "VersionText.h"

#include <algorithm>

std::string BuildVersionText(const std::array<int, 4>& parts, int digits) {
  std::string text = "v";
  const int count = std::clamp(digits, 2, 4);
  for (int i = 0; i < count; ++i) text += (i ? "." : "") + std::to_string(parts[i]);
  return text;
}
