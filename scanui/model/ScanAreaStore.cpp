/*
 * Loads the scan areas from the profile and saves them back. Each request is decoded with limits
 * asked of the scanner once per load. The stored model name is compared case-insensitively with
 * the connected model's to flag a change for the decoder. The stored name is then overwritten with
 * the current one.
 */
#include "ScanAreaStore.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "ScanUiIni.h"

namespace {

using namespace scanui_ini;
constexpr const char* kSection = kScanRect;

std::string Key(const char* name, int n) { return Numbered(name, n); }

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
  // Name and resolution range are read only if the port lock comes within the wait. Otherwise the
  // name stays empty and the range keeps ScanAreaLimits' own values. Filter counts, pattern counts
  // and default exposure are asked either way.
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
  // At least one area is always loaded, and the active index and zoom are clamped into range.
  const int count = std::clamp(profile_.GetInt(kSection, kRectCount, kRectCountDefault), 1, kMaxScanAreas);
  stored.activeIndex = std::clamp(profile_.GetInt(kSection, kActiveRect, kActiveRectDefault), 0, count - 1);
  stored.zoom = std::clamp(profile_.GetInt(kSection, kRectZoom, kRectZoomDefault), 1, kRectZoomMax);
  const std::string storedName = profile_.GetString(kMainControl, kModelName);
  std::string currentName;
  ScanAreaLimits limits = AskScanner(oemGamma, currentName);
  // An empty stored name counts as a change, and so does an empty current name against a stored
  // one. "Model" against "MODEL" does not.
  limits.modelChanged = storedName.empty() || !SameNameIgnoringCase(storedName, currentName);
  for (int n = 0; n < count; ++n) stored.areas.push_back(LoadArea(n, stored.zoom, limits));
  profile_.WriteString(kMainControl, kModelName, currentName);
  return stored;
}

StoredArea ScanAreaStore::LoadArea(int n, int zoom, const ScanAreaLimits& limits) {
  StoredArea area;
  ScanRectCodec::ParseScanArea(area.request, profile_.GetString(kSection, Key(kScanParam, n)),
                               profile_.GetString(kSection, Key(kScanPost, n)), limits);
  const auto number = [&](const char* name, int defaultValue, int limit) {
    const int16_t value = Low16(profile_.GetInt(kSection, Key(name, n), defaultValue));
    // Each value is cut to 16 bits, then clamped to 0..limit·zoom: at zoom 2 a width may reach
    // 390.
    return static_cast<int16_t>(std::clamp<int>(value, 0, limit * zoom));
  };
  area.width = number(kRectWidth, kRectWidthDefault, 195);
  area.height = number(kRectHeight, kRectHeightDefault, 260);
  area.x = number(kRectXOffset, kRectXOffsetDefault, 151);
  area.y = number(kRectYOffset, kRectYOffsetDefault, 200);
  return area;
}

void ScanAreaStore::Save(const StoredAreas& stored) {
  // Keys of areas past the new count stay in the file; the count written here keeps Load from
  // reaching them.
  profile_.WriteInt(kSection, kRectCount, static_cast<int>(stored.areas.size()));
  profile_.WriteInt(kSection, kActiveRect, stored.activeIndex);
  profile_.WriteInt(kSection, kRectZoom, stored.zoom);
  for (size_t i = 0; i < stored.areas.size(); ++i) {
    const int n = static_cast<int>(i);
    const StoredArea& area = stored.areas[i];
    profile_.WriteString(kSection, Key(kScanParam, n), ScanRectCodec::FormatScanParam(area.request));
    profile_.WriteString(kSection, Key(kScanPost, n), ScanRectCodec::FormatScanPost(area.request));
    profile_.WriteInt(kSection, Key(kRectWidth, n), area.width);
    profile_.WriteInt(kSection, Key(kRectHeight, n), area.height);
    profile_.WriteInt(kSection, Key(kRectXOffset, n), area.x);
    profile_.WriteInt(kSection, Key(kRectYOffset, n), area.y);
  }
}
