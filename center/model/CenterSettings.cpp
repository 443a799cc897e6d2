/*
 * Reads the ControlCenter switches into a CenterSettings value and writes four of them back.
 * LangTest, VersionPos and NumOfVersionDigit are only read. ProfileNameFor derives the program's
 * INI path.
 */
#include "CenterSettings.h"

#include <algorithm>

#include "CenterIni.h"

using namespace center_ini;

CenterSettings CenterSettings::Load(const ProfileStore& profile) {
  CenterSettings s;
  s.enablePolling = profile.GetInt(kControlCenter, kEnablePolling, kEnablePollingDefault);
  s.invokeApp = profile.GetInt(kControlCenter, kInvokeApp, kInvokeAppDefault);
  s.useColorCopy = profile.GetInt(kControlCenter, kUseColorCopy, 0);
  s.showVersion = profile.GetInt(kControlCenter, kShowVersion, 0);
  s.langTest = profile.GetString(kControlCenter, kLangTest, "");
  if (s.showVersion) {
    // VersionPos is held to 0..1 and the digit count to 2..4, so a stored 7 gives 4 digits.
    s.versionPos = std::clamp(profile.GetInt(kControlCenter, kVersionPos, 0), 0, 1);
    s.numOfVersionDigit =
        std::clamp(profile.GetInt(kControlCenter, kNumOfVersionDigit, kNumOfVersionDigitDefault), 2, 4);
  }
  return s;
}

void CenterSettings::Save(ProfileStore& profile) const {
  profile.WriteInt(kControlCenter, kEnablePolling, enablePolling);
  profile.WriteInt(kControlCenter, kInvokeApp, invokeApp);
  profile.WriteInt(kControlCenter, kUseColorCopy, useColorCopy);
  profile.WriteInt(kControlCenter, kShowVersion, showVersion);
}

std::string ProfileNameFor(const std::string& programPath) {
  // The file name starts after the last backslash, slash or colon. A dot before that start belongs
  // to a folder, so C:\dir.v2\center gives C:\dir.v2\center.ini, while C:\app\center.exe gives
  // C:\app\center.ini.
  const size_t nameStart = programPath.find_last_of("\\/:") == std::string::npos
                               ? 0
                               : programPath.find_last_of("\\/:") + 1;
  const size_t dot = programPath.rfind('.');
  const size_t end = dot == std::string::npos || dot < nameStart ? programPath.size() : dot;
  return programPath.substr(0, end) + ".ini";
}
