// Text comparison without regard to case (ASCII letters).
#pragma once

#include <string>

bool EqualNoCase(const std::string& a, const std::string& b);
