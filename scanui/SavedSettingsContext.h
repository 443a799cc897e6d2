// What the saved-settings dialogs reach through the scan dialog: the list,
// the preview's current areas, the ruler's unit, the driver's name lists and
// the way questions and messages reach the user.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SavedSettingList.h"

struct SavedSettingsContext {
  SavedSettingList* list = nullptr;
  std::vector<ScanRequest> currentAreas;
  std::vector<std::string> filterNames, patternNames;
  bool inches = true;
  // Puts the requests into the preview as its areas.
  std::function<void(const std::vector<ScanRequest>&)> loadAreas;
  // A Yes/No question and a message with OK; the dialogs' own boxes when empty.
  std::function<bool(HWND owner, const std::string& question)> ask;
  std::function<void(HWND owner, const std::string& text)> tell;
};
