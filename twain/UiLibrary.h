// The scan user interface as the source finds it: zqui32.dll from the
// source's own folder, loaded at the first call and its functions bound by
// name. Without the library or one of its functions the scanner never
// connects, so no application can open the source.
#pragma once

#include "ScanUi.h"
#include "zqui32.h"

#include <windows.h>

class UiLibrary : public ScanUi {
 public:
  explicit UiLibrary(HMODULE source);
  UiLibrary(const UiLibrary&) = delete;
  UiLibrary& operator=(const UiLibrary&) = delete;

  // Ends the interface's work (its dialog and the printer port) and gives
  // back the source's reference; true once the library has gone (the next
  // call loads it again). A library whose window code is still running below
  // holds itself until that code has returned: the source then takes a
  // reference again, for a later try, and false is returned. Never under the
  // loader lock: a library still loaded when the object goes stays loaded.
  bool Release();
  bool Loaded() const { return module_ != nullptr; }

  int GetConnectStatus() override;
  int GetScannerCaps(ScannerCaps* caps) override;
  int GetDefScanStruct(ScanRequest* request) override;
  void ResetControlCenterAction() override;
  void* CreateUI(void* parent, int preset) override;
  int CloseUI() override;
  void SetQualityMode(int16_t quality) override;
  int StartScanSession(int16_t* areaCount) override;
  int ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes,
               int16_t area) override;
  int16_t Scan(uint8_t* buffer, int lines, int* stopped) override;
  int ScanEnd() override;
  int EndScanSession() override;
  int IsScannerReady() override;
  int DisplayErrorMsg(int16_t textId) override;

 private:
  struct Functions {
    decltype(&UI_GetConnectStatus) GetConnectStatus;
    decltype(&UI_GetScannerCaps) GetScannerCaps;
    decltype(&UI_GetDefScanStruct) GetDefScanStruct;
    decltype(&UI_ResetControlCenterAction) ResetControlCenterAction;
    decltype(&UI_CreateUI) CreateUI;
    decltype(&UI_CloseUI) CloseUI;
    decltype(&UI_SetQualityMode) SetQualityMode;
    decltype(&UI_StartScanSession) StartScanSession;
    decltype(&UI_ScanInit) ScanInit;
    decltype(&UI_Scan) Scan;
    decltype(&UI_ScanEnd) ScanEnd;
    decltype(&UI_EndScanSession) EndScanSession;
    decltype(&UI_IsScannerReady) IsScannerReady;
    decltype(&UI_DisplayErrorMsg) DisplayErrorMsg;
  };

  // Loads and binds the library unless it is loaded.
  bool Bound();
  bool Bind();
  template <typename Function>
  bool BindOne(Function& slot, const char* name);

  HMODULE source_;
  HMODULE module_ = nullptr;
  Functions f_{};
  bool bound_ = false;
};
