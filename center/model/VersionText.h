// The version text of the title or its status-bar pane.
#pragma once

#include <array>
#include <string>

// "v" and the first digits (2..4) parts of the file version, joined by ".".
std::string BuildVersionText(const std::array<int, 4>& parts, int digits);
