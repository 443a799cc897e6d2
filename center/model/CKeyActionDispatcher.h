// Runs one of a key's six default actions: hands the press to an open scan
// dialog when the key has a dialog shortcut, runs the copy, fax or e-mail
// job, or prepares an application (data source, scanui.ini) and drives it.
#pragma once

#include <array>
#include <string>

#include "ActionPorts.h"
#include "ActionTexts.h"
#include "ApplicationDriver.h"
#include "DefaultKey.h"
#include "ExtraOcrApp.h"
#include "KeyJobs.h"
#include "ProfileStore.h"

class CKeyActionDispatcher {
 public:
  static constexpr int kPreviewCommand = 2031;
  static constexpr int kScanCommand = 2030;
  static constexpr int kWindowWaitMs = 10000;

  // scanUi: scanui.ini, null when its path is unknown. The OCR key's record
  // may be changed in place (the extra OCR application).
  CKeyActionDispatcher(std::array<DefaultKey, kKeyCount>& keys, const ExtraOcrApp* extraOcr, ProfileStore* scanUi,
                       ActionSystem& system, ActionTexts texts, KeyJobs& jobs)
      : keys_(keys), extraOcr_(extraOcr), scanUi_(scanUi), system_(system), texts_(std::move(texts)), jobs_(jobs),
        driver_(system_, texts_) {}

  // language: the main dialog's language number at the time of the press.
  void Execute(int action, int language);
  WindowRef FindScanUiWindow();
  void WriteScanParams(int uiAction, int scanMode, int resolution);
  void SetUiScanParams(int area, int scanMode, int resolution, float left, float top, float right, float bottom);
  void SetTwainDefaultSource();
  void ShowWarning(int textId, const std::string& argument);

 private:
  // True when the press went to the scan dialog (or ends there).
  bool RunShortcut(const DefaultKey& key);
  // True when the key names a built-in job (then run).
  bool RunJob(const DefaultKey& key);
  void RunApplication(DefaultKey& key, int language);
  bool FindProgram(DefaultKey& key, int language, std::string& path);
  // Sets up and starts the program; window: its main window, when it appeared.
  bool StartProgram(const DefaultKey& key, const std::string& path, WindowRef& window);
  void DriveProgram(const DefaultKey& key, WindowRef window);
  void WriteUiAction(int uiAction);
  int ActiveArea();

  std::array<DefaultKey, kKeyCount>& keys_;
  const ExtraOcrApp* extraOcr_;
  ProfileStore* scanUi_;
  ActionSystem& system_;
  ActionTexts texts_;
  KeyJobs& jobs_;
  ApplicationDriver driver_;
};
