/*
 * Finds, among the modules loaded in this process, the first one that lies in the given folder,
 * ends in ".ds" and exports the named function, and calls that function. LoadedModules enlarges
 * its buffer until EnumProcessModules reports that the list fits.
 */
#include "DataSourceNotice.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::vector<HMODULE> LoadedModules() {
  std::vector<HMODULE> modules(256);
  DWORD needed = 0;
  for (;;) {
    const DWORD bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    // If the enumeration fails, the list is empty, so NotifyDataSource returns false.
    if (!EnumProcessModules(GetCurrentProcess(), modules.data(), bytes, &needed)) return {};
    // needed can exceed the buffer, for example 300 modules against 256 slots; the buffer is then
    // resized to fit and the call repeated.
    if (needed <= bytes) break;
    modules.resize(needed / sizeof(HMODULE));
  }
  modules.resize(needed / sizeof(HMODULE));
  return modules;
}

}  // namespace

bool NotifyDataSource(const std::string& folder, const char* exportName) {
  const std::string wantedFolder = Lower(folder);
  for (HMODULE module : LoadedModules()) {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // A length of MAX_PATH or more means the path was cut short, so the module is skipped.
    if (length == 0 || length >= MAX_PATH) continue;
    const std::string file = Lower(std::string(path, length));
    const size_t slash = file.find_last_of('\\');
    // The match includes the trailing backslash, so the folder must end with one; both sides are
    // lowercased.
    if (slash == std::string::npos || file.substr(0, slash + 1) != wantedFolder) continue;
    if (file.size() < 3 || file.compare(file.size() - 3, 3, ".ds") != 0) continue;
    using Notice = int(__cdecl*)();
    const auto notice = reinterpret_cast<Notice>(reinterpret_cast<void*>(GetProcAddress(module, exportName)));
    if (!notice) continue;
    // The first match decides the result; no later module is tried.
    return notice() != 0;
  }
  return false;
}
