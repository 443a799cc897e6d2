/*
 * Builds the INI path from the library's own folder and reads the five switches from it at load,
 * then writes them back at unload. The keys are string-table texts named in kSwitchKeys, and
 * TheOemApp hands out the one shared object.
 */
#include "COemApp.h"

#include "OemTexts.h"

#include <vector>

namespace {

struct SwitchKey {
  unsigned keyText;
  int defaultValue;
};
// In the order of OemSwitch.
constexpr SwitchKey kSwitchKeys[kSwitchCount] = {
    {kStandardUiKeyText, 0}, {kScanProgressKeyText, 1}, {kCompanyNameKeyText, 1},
    {kWebSiteKeyText, 1},    {kCopyRightKeyText, 1},
};

// The library's own folder with its trailing backslash.
std::string ModuleFolder(HMODULE module) {
  std::vector<char> path(MAX_PATH);
  DWORD length;
  // GetModuleFileNameA returns the full buffer size when it had to cut the path short, so the
  // buffer doubles (260, 520, ...) until the whole path fits.
  while ((length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()))) == path.size())
    path.resize(path.size() * 2);
  const std::string file(path.data(), length);
  const size_t slash = file.find_last_of("\\/");
  // Without any separator the folder is empty and the INI path is just the file name.
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

void COemApp::InitInstance(HMODULE module) {
  iniPath_ = ModuleFolder(module) + LoadOemText(kIniFileText);
  const std::string section = LoadOemText(kSwitchSectionText);
  for (int i = 0; i < kSwitchCount; ++i)
    switches_[i] = static_cast<int>(GetPrivateProfileIntA(section.c_str(), LoadOemText(kSwitchKeys[i].keyText).c_str(),
                                                          kSwitchKeys[i].defaultValue, iniPath_.c_str()));
}

void COemApp::ExitInstance() const {
  const std::string section = LoadOemText(kSwitchSectionText);
  for (int i = 0; i < kSwitchCount; ++i)
    WritePrivateProfileStringA(section.c_str(), LoadOemText(kSwitchKeys[i].keyText).c_str(),
                               std::to_string(switches_[i]).c_str(), iniPath_.c_str());
}

COemApp& TheOemApp() {
  static COemApp app;
  return app;
}
