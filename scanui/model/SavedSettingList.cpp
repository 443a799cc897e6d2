/*
 * Keeps named lists of scan requests sorted by case-insensitive name. It maps them onto the
 * profile as a total, a ';'-separated name list, and a count, parameter string and post string per
 * setting. Save refuses names that would break that name list. Load replaces the whole list with
 * what the profile holds.
 */
#include "SavedSettingList.h"

#include <algorithm>
#include <cctype>

#include "ScanUiIni.h"

namespace {

using namespace scanui_ini;
constexpr const char* kSection = kUserDefine;
constexpr int kMaxAreasPerSetting = 100;

std::string Key(const char* name, int k) { return Numbered(name, k); }

// Negative, zero or positive as a sorts before, with or after b, ignoring case.
int CompareIgnoringCase(const std::string& a, const std::string& b) {
  // A string that is a prefix of another sorts first: "ab" comes before "abc".
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x - y;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// The text up to the next ";" from pos (all of the rest when there is none),
// moving pos past it.
std::string NextItem(const std::string& text, size_t& pos) {
  // Example: "a;b" yields "a" and then "b", after which calls return empty. A trailing ';'
  // therefore adds no extra item.
  if (pos >= text.size()) return {};
  const size_t end = std::min(text.find(';', pos), text.size());
  std::string item = text.substr(pos, end - pos);
  pos = end + 1;
  return item;
}

int ClampedNumber(AreaProfile& profile, const std::string& key, int maximum) {
  // The stored number is clamped into 0..maximum; a missing key reads as 0.
  return std::clamp<int>(Low16(profile.GetInt(kSection, key, 0)), 0, maximum);
}

}  // namespace

std::string SavedSettingList::WithoutLeadingBlanks(const std::string& name) {
  // Only spaces and tabs are removed, and only at the front; a name made only of blanks becomes
  // empty.
  const size_t first = name.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : name.substr(first);
}

SaveOutcome SavedSettingList::Save(const std::string& rawName, const std::vector<ScanRequest>& areas,
                                   const std::function<bool()>& confirmReplace) {
  const std::string name = WithoutLeadingBlanks(rawName);
  if (name.empty()) return SaveOutcome::kEmptyName;
  if (name.find(';') != std::string::npos) return SaveOutcome::kNameWithSemicolon;
  const auto same = [this, &name] {
    return std::find_if(settings_.begin(), settings_.end(),
                        [&name](const SavedSetting& setting) { return CompareIgnoringCase(setting.name, name) == 0; });
  };
  // If the match is gone after confirmation, the areas are inserted as a new setting instead.
  if (same() != settings_.end()) {
    if (!confirmReplace()) return SaveOutcome::kDeclined;
    // The question may have let the list change: the setting is looked up again.
    const auto replaced = same();
    if (replaced != settings_.end()) {
      replaced->requests = areas;
      return SaveOutcome::kReplaced;
    }
  }
  // A full list refuses only new names; the replace above is still allowed.
  if (Count() >= kMaxSavedSettings) return SaveOutcome::kListFull;
  // The new name goes before the first name that sorts after it: saving "Beta" into "Alpha",
  // "gamma" lands between the two.
  const auto place = std::find_if(settings_.begin(), settings_.end(), [&name](const SavedSetting& setting) {
    return CompareIgnoringCase(setting.name, name) > 0;
  });
  settings_.insert(place, SavedSetting{name, areas});
  return SaveOutcome::kInserted;
}

bool SavedSettingList::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  settings_.erase(settings_.begin() + index);
  return true;
}

void SavedSettingList::Load(AreaProfile& profile, const ScanAreaLimits& limits) {
  settings_.clear();
  const int total = ClampedNumber(profile, kTotal, kMaxSavedSettings);
  const std::string names = profile.GetString(kSection, kNames);
  size_t namePos = 0;
  // If there are fewer names than the total, the remaining settings get empty names. Areas beyond
  // the stored strings get empty items.
  for (int k = 0; k < total; ++k) {
    SavedSetting setting{NextItem(names, namePos), {}};
    const int count = ClampedNumber(profile, Key(kCount, k), kMaxAreasPerSetting);
    const std::string params = profile.GetString(kSection, Key(kScanParams, k));
    const std::string posts = profile.GetString(kSection, Key(kScanPosts, k));
    size_t paramPos = 0, postPos = 0;
    setting.requests.resize(static_cast<size_t>(count));
    for (ScanRequest& request : setting.requests)
      ScanRectCodec::ParseScanArea(request, NextItem(params, paramPos), NextItem(posts, postPos), limits);
    settings_.push_back(std::move(setting));
  }
}

void SavedSettingList::Write(AreaProfile& profile) const {
  std::string names;
  for (int k = 0; k < Count(); ++k) {
    const SavedSetting& setting = settings_[static_cast<size_t>(k)];
    std::string params, posts;
    for (const ScanRequest& request : setting.requests) {
      params += ScanRectCodec::FormatScanParam(request) + ";";
      posts += ScanRectCodec::FormatScanPost(request) + ";";
    }
    profile.WriteInt(kSection, Key(kCount, k), static_cast<int>(setting.requests.size()));
    profile.WriteString(kSection, Key(kScanParams, k), params);
    profile.WriteString(kSection, Key(kScanPosts, k), posts);
    names += setting.name + ";";
  }
  // Keys of settings beyond Count left from an earlier save stay in the file; the total keeps Load
  // from reading them.
  if (!settings_.empty()) profile.WriteString(kSection, kNames, names);
  // Written last, so that an interrupted save never announces settings
  // whose keys were not written.
  profile.WriteInt(kSection, kTotal, Count());
}

int SavedSettingList::MessageId(SaveOutcome outcome) {
  // Only three refusals have texts; the inserted, replaced and declined outcomes return 0.
  switch (outcome) {
    case SaveOutcome::kEmptyName: return 2113;
    case SaveOutcome::kNameWithSemicolon: return 2110;
    case SaveOutcome::kListFull: return 2111;
    default: return 0;
  }
}
