// A key's chosen action and its extra applications, kept in section
// KeyAttrib<n> of the program's INI file.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "DefaultKey.h"
#include "ProfileStore.h"

// Extra applications a key keeps: more than a user chooses among, few
// enough that a damaged ExtraActCount costs nothing at start-up.
inline constexpr int kMaxExtraApplications = 100;

struct KeyActionConfig {
  std::vector<std::string> paths;  // extra applications that exist
  std::vector<std::string> names;  // their display names
  int CurAct = 0;                  // 0..5 a default record, 6 + j extra application j

  // Whether CurAct names an extra application of this key.
  bool RunsExtraApplication() const { return CurAct > 5; }
  bool CanAddApplication() const { return paths.size() < static_cast<size_t>(kMaxExtraApplications); }
};

struct KeyConfigEnvironment {
  std::function<bool(const std::string&)> fileExists;
  std::function<std::string(const std::string&)> displayName;
};

// CurAct falls back to the key's own default action when it lies outside
// 0..5 + count or names an application whose file is gone. ExtraActCount
// counts up to kMaxExtraApplications. The display name is asked for once per
// application kept, key by key in list order.
std::array<KeyActionConfig, kKeyCount> LoadKeyConfig(const ProfileStore& profile, const KeyConfigEnvironment& env);
void SaveKeyConfig(ProfileStore& profile, const std::array<KeyActionConfig, kKeyCount>& configs);
