// The named snapshots of the scan dialog's areas, each with the complete
// request of every area, kept in section user_define of scanui.ini. Names
// stay in case-insensitive order and contain no ";", the separator of the
// profile's name list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ScanAreaStore.h"

struct SavedSetting {
  std::string name;
  std::vector<ScanRequest> requests;
};

constexpr int kMaxSavedSettings = 22;

enum class SaveOutcome { kInserted, kReplaced, kEmptyName, kNameWithSemicolon, kDeclined, kListFull };

class SavedSettingList {
 public:
  const std::vector<SavedSetting>& Settings() const { return settings_; }
  int Count() const { return static_cast<int>(settings_.size()); }

  // Stores the areas under the name (leading blanks removed). A name equal
  // but for case asks confirmReplace; replacing keeps the stored spelling.
  SaveOutcome Save(const std::string& name, const std::vector<ScanRequest>& areas,
                   const std::function<bool()>& confirmReplace);
  // False for an index outside the list.
  bool Delete(int index);

  // Replaces the list by the section's; every area is decoded with the
  // limits asked of the scanner once for the whole load.
  void Load(AreaProfile& profile, const ScanAreaLimits& limits);
  void Write(AreaProfile& profile) const;

  // The text the user sees for a refused save; 0 when there is none.
  static int MessageId(SaveOutcome outcome);
  static std::string WithoutLeadingBlanks(const std::string& name);

 private:
  std::vector<SavedSetting> settings_;
};
