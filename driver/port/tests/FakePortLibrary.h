#pragma once

#include <map>
#include <string>
#include <vector>

// Port-library entries for the command tests: every call is logged as
// "Name(arg,arg)" and returns the value set for its name (default 0).
namespace FakePortLibrary {

void Install();
void Uninstall();
std::vector<std::string>& Log();
std::map<std::string, unsigned>& Results();

}  // namespace FakePortLibrary
