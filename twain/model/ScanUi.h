// The scan user interface's session functions as the data source calls them:
// connection, capabilities and defaults, the dialog, and a scan area by area.
// Window handles travel as opaque pointers.
#pragma once

#include "BmpRecords.h"
#include "ScanRecords.h"

#include <cstdint>

class ScanUi {
 public:
  virtual ~ScanUi() = default;

  virtual int GetConnectStatus() = 0;
  virtual int GetScannerCaps(ScannerCaps* caps) = 0;
  virtual int GetDefScanStruct(ScanRequest* request) = 0;
  virtual void ResetControlCenterAction() = 0;
  virtual void* CreateUI(void* parent, int preset) = 0;
  virtual int CloseUI() = 0;
  virtual void SetQualityMode(int16_t quality) = 0;
  virtual int StartScanSession(int16_t* areaCount) = 0;
  virtual int ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes,
                       int16_t area) = 0;
  virtual int16_t Scan(uint8_t* buffer, int lines, int* stopped) = 0;
  virtual int ScanEnd() = 0;
  virtual int EndScanSession() = 0;
  virtual int IsScannerReady() = 0;
  virtual int DisplayErrorMsg(int16_t textId) = 0;
};
