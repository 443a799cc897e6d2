// What the scan dialog takes from its library: the driver layer, the scan
// session's state, the profiles, the preview cache file and switches, and the
// two ways it reaches beyond itself (the data source and the user).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "IniProfile.h"
#include "SavedSettingList.h"
#include "ScanCommandFlow.h"
#include "ScanUiSessionState.h"
#include "UiDriver.h"

struct ScanDialogServices {
  UiDriver* driver = nullptr;
  ScanSessionState* session = nullptr;
  const IniProfile* profile = nullptr;     // scanui.ini
  const IniProfile* oemProfile = nullptr;  // zqoem.ini beside the library
  std::string previewCachePath;            // the preview cache file
  int16_t oemGamma = 0;
  std::function<bool()> standAlone;
  // SH_CanScanner of the driver (asked under the lock); empty: 0.
  std::function<int(int)> canScanner;
  // The driver's names of the spatial filters (true) or halftone patterns.
  std::function<std::vector<std::string>(bool filters)> nameList;
  // Calls the data source's notification by its export name; false when the
  // source or the export cannot be found.
  std::function<bool(const char*)> notifyDataSource;
  // A message to the user; empty: the look's message window.
  std::function<void(HWND, const std::string&)> tell;
};

// What outlives the dialog window: the scan quality, the commands' flags
// (the session reads the stop flag) and the saved settings.
struct ScanDialogData {
  int quality = 0;
  ScanCommandFlags flags;
  SavedSettingList saved;
};
