// The scan user-interface functions (the UI_ exports) over the driver layer,
// the scan dialog object, the profiles and the system: connecting with its
// retries, the port lock held from UI_ScanInit to UI_ScanEnd, the scan loop
// with its progress, the minimum scan time and the error texts.
#pragma once

#include <string>

#include "ColorProfileInstaller.h"
#include "ScanAreaStore.h"
#include "ScanDialogLink.h"
#include "ScanUiSessionState.h"
#include "SessionPlatform.h"
#include "UiDriver.h"

constexpr uint32_t kMinimumScanMs = 35000;
constexpr int kMinimumScanLines = 100;
constexpr int kConnectRetries = 5;

struct ScanUiServices {
  UiDriver* driver = nullptr;
  ScanDialogLink* dialog = nullptr;  // the dialog object; null when none was made
  SessionPlatform* platform = nullptr;
  AreaProfile* scanUiIni = nullptr;  // scanui.ini
  AreaProfile* oemIni = nullptr;     // zqoem.ini beside the library
  ProfileFileSystem* files = nullptr;
  std::string libraryFolder, systemFolder;
  int16_t oemGamma = 0;
};

class ScanUiSession {
 public:
  explicit ScanUiSession(const ScanUiServices& services) : s_(services) {}

  ScanSessionState& State() { return state_; }
  void SetDialog(ScanDialogLink* dialog) { s_.dialog = dialog; }

  int GetConnectStatus();
  int GetScannerCaps(ScannerCaps* caps);
  int GetDefScanStruct(ScanRequest* request);
  int StartScanSession(int16_t* areaCount);
  int GetScanInfo(int fromArea, ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes, int16_t area);
  int ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes, int16_t area);
  int16_t Scan(uint8_t* buffer, int lines, int* stopped);
  int ScanEnd();
  int EndScanSession();
  int IsScannerReady();
  int DisplayErrorMsg(int16_t textId);
  void SetQualityMode(int16_t quality);
  void ResetControlCenterAction();
  // After the dialog window is destroyed: nothing may point into its areas.
  void ForgetDialogWindow();

  // The texts of the last errors (empty for none); reading the device error
  // clears it.
  std::string GetDriverErrorText();
  std::string GetScanErrorText();
  // Dispatches messages until ms milliseconds have passed.
  void WaitWithMessages(uint32_t ms);

 private:
  bool MinimumTimeSwitch();
  int CurrentScanQuality();
  void WaitForMinimumTime();
  int ConnectWithRetries();

  ScanUiServices s_;
  ScanSessionState state_;
  bool qualitySetByCaller_ = false;
};
