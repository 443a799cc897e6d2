/*
 * Reads and writes each key's chosen action and its extra application paths in the profile section
 * formed from kKeyAttrib and the key number. Loading keeps only paths whose file exists and
 * renumbers CurAct so it still points at the same application once missing entries are dropped.
 * Saving writes the compacted list back, so a later load finds consecutive entries.
 */
#include "KeyActionConfig.h"

#include <algorithm>

#include "CenterIni.h"

using namespace center_ini;

namespace {

std::string Section(int key) { return kKeyAttrib + std::to_string(key); }

}  // namespace

std::array<KeyActionConfig, kKeyCount> LoadKeyConfig(const ProfileStore& profile, const KeyConfigEnvironment& env) {
  std::array<KeyActionConfig, kKeyCount> configs;
  for (int i = 0; i < kKeyCount; ++i) {
    KeyActionConfig& c = configs[i];
    const std::string section = Section(i);
    // A key with no stored action defaults to its own index, which is its own default action.
    const int stored = profile.GetInt(section, kCurAct, i);
    const int count = std::clamp(profile.GetInt(section, kExtraActCount, 0), 0, kMaxExtraApplications);
    c.CurAct = stored;
    for (int j = 0; j < count; ++j) {
      const std::string path = profile.GetString(section, kExtraAct + std::to_string(j), "");
      if (!path.empty() && env.fileExists(path)) {
        // Stored index 6 + j is remapped to 6 plus the kept position: with entry 0 missing and
        // entry 1 present, a stored CurAct of 7 becomes 6.
        if (stored == 6 + j) c.CurAct = 6 + static_cast<int>(c.paths.size());
        c.paths.push_back(path);
        c.names.push_back(env.displayName(path));
      } else if (stored == 6 + j) {
        c.CurAct = i;
      }
    }
    // This also catches stored values that never named an entry, such as 6 + count or negatives.
    if (c.CurAct < 0 || c.CurAct > 5 + static_cast<int>(c.paths.size())) c.CurAct = i;
  }
  return configs;
}

void SaveKeyConfig(ProfileStore& profile, const std::array<KeyActionConfig, kKeyCount>& configs) {
  for (int i = 0; i < kKeyCount; ++i) {
    const KeyActionConfig& c = configs[i];
    const std::string section = Section(i);
    profile.WriteInt(section, kExtraActCount, static_cast<int>(c.paths.size()));
    for (size_t j = 0; j < c.paths.size(); ++j) profile.WriteString(section, kExtraAct + std::to_string(j), c.paths[j]);
    profile.WriteInt(section, kCurAct, c.CurAct);
  }
}
