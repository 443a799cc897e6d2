#include "ScanAreaStore.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr char kSection[] = "scan_rect";
constexpr char kMainSection[] = "main_control";

std::string Key(const char* name, int n) { return name + std::to_string(n); }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

ScanAreaLimits ScanAreaStore::AskScanner(int16_t oemGamma, std::string& modelName) {
  ScanAreaLimits limits;
  limits.oemGamma = oemGamma;
  modelName.clear();
  if (scanner_.TakePortLock(kPortLockWaitMs)) {
    modelName = scanner_.ModelName();
    int minimum = 0, maximum = 0;
    if (scanner_.ResolutionRange(minimum, maximum)) {
      limits.minResolution = minimum;
      limits.maxResolution = maximum;
    }
    scanner_.ReleasePortLock();
  }
  limits.filterCount = scanner_.FilterCount();
  limits.patternCount = scanner_.PatternCount();
  ScanRequest defaults{};
  if (scanner_.DefaultRequest(defaults)) {
    limits.haveDefaultExposure = true;
    std::memcpy(limits.defaultExposure, defaults.Param.Exposure, sizeof limits.defaultExposure);
  }
  return limits;
}

StoredAreas ScanAreaStore::Load(int16_t oemGamma) {
  StoredAreas stored;
  const int count = std::clamp(profile_.GetInt(kSection, "RectCount", 1), 1, kMaxScanAreas);
  stored.activeIndex = std::clamp(profile_.GetInt(kSection, "ActiveRect", 0), 0, count - 1);
  stored.zoom = std::clamp(profile_.GetInt(kSection, "RectZoom", 1), 1, 8);
  const std::string storedName = profile_.GetString(kMainSection, "ModelName");
  std::string currentName;
  ScanAreaLimits limits = AskScanner(oemGamma, currentName);
  limits.modelChanged = storedName.empty() || !SameNameIgnoringCase(storedName, currentName);
  for (int n = 0; n < count; ++n) stored.areas.push_back(LoadArea(n, stored.zoom, limits));
  profile_.WriteString(kMainSection, "ModelName", currentName);
  return stored;
}

StoredArea ScanAreaStore::LoadArea(int n, int zoom, const ScanAreaLimits& limits) {
  StoredArea area;
  ScanRectCodec::ParseScanArea(area.request, profile_.GetString(kSection, Key("ScanParam", n)),
                               profile_.GetString(kSection, Key("ScanPost", n)), limits);
  const auto number = [&](const char* name, int defaultValue, int limit) {
    const int16_t value = Low16(profile_.GetInt(kSection, Key(name, n), defaultValue));
    return static_cast<int16_t>(std::clamp<int>(value, 0, limit * zoom));
  };
  area.width = number("RectWidth", 100, 195);
  area.height = number("RectHeight", 100, 260);
  area.x = number("RectXOffset", 20, 151);
  area.y = number("RectYOffset", 20, 200);
  return area;
}

void ScanAreaStore::Save(const StoredAreas& stored) {
  profile_.WriteInt(kSection, "RectCount", static_cast<int>(stored.areas.size()));
  profile_.WriteInt(kSection, "ActiveRect", stored.activeIndex);
  profile_.WriteInt(kSection, "RectZoom", stored.zoom);
  for (size_t i = 0; i < stored.areas.size(); ++i) {
    const int n = static_cast<int>(i);
    const StoredArea& area = stored.areas[i];
    profile_.WriteString(kSection, Key("ScanParam", n), ScanRectCodec::FormatScanParam(area.request));
    profile_.WriteString(kSection, Key("ScanPost", n), ScanRectCodec::FormatScanPost(area.request));
    profile_.WriteInt(kSection, Key("RectWidth", n), area.width);
    profile_.WriteInt(kSection, Key("RectHeight", n), area.height);
    profile_.WriteInt(kSection, Key("RectXOffset", n), area.x);
    profile_.WriteInt(kSection, Key("RectYOffset", n), area.y);
  }
}
