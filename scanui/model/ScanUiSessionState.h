// The per-process state that lives between the scan user-interface
// functions (ScanSessionState); the scan dialog's commands read it too.
#pragma once

#include <cstdint>
#include <optional>

#include "BmpRecords.h"
#include "ScanRecords.h"
#include "UiDriver.h"

struct ScanSessionState {
  PortToken portToken = 0;                     // the scanner port lock held for the running scan
  int uiShown = 0;                             // the running scan shows in the dialog
  // A copy of the scan area's request of the running scan: the dialog's
  // commands may delete the area while the data source still holds the scan.
  std::optional<ScanRequest> activeArea;
  BmpInfoHeader* outputHeader = nullptr;       // the caller's header, filled by the scan set-up
  int32_t* lineBytes = nullptr;                // the caller's bytes per output line
  int linesDone = 0;                           // lines delivered since the scan set-up
  int minimumTimeOn = 0;                       // the 35-second minimum scan time applies
  uint32_t startTick = 0;                      // when the first block was asked for
  int timing = 0;                              // startTick is valid
  int sessionIdle = 1;                         // no scan running
  int sessionOpen = 0;                         // from UI_StartScanSession to UI_EndScanSession
};
