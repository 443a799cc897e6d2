// The data source's state for one process: the TWAIN state, the connected
// application, the scanner's capabilities, the requests and the output
// geometry of the running scan.
#pragma once

#include "BmpRecords.h"
#include "ClientSwitches.h"
#include "ScanRecords.h"
#include "TwainRecords.h"

#include <string>

// A triplet's return code and, for failures, the condition code.
struct Outcome {
  TW_UINT16 rc;
  TW_UINT16 cc;
};
inline Outcome Succeeded() { return {TWRC_SUCCESS, TWCC_SUCCESS}; }
inline Outcome Failed(TW_UINT16 cc) { return {TWRC_FAILURE, cc}; }

constexpr const char* kDefaultFileName = "C:\\TWAIN.BMP";

struct SourceSession {
  int SourceState = 300;  // TWAIN state x 100
  TW_UINT16 ConditionCode = TWCC_SUCCESS;
  TW_IDENTITY SourceIdentity{};
  TW_IDENTITY AppIdentity{};
  void* UiWindow = nullptr;
  void* ParentWindow = nullptr;
  int ShowUI = 0;
  ScannerCaps Caps{};
  // Between calls their ScanMode holds the TWAIN pixel type.
  ScanRequest DefaultRequest{};
  ScanRequest CurrentRequest{};
  BmpInfoHeader OutHeader{};
  int32_t OutLineBytes = 0;
  ClientSwitches Client{-1, 0, 0, 0};
  int16_t PendingCount = 0;
  int16_t ScanAreaCount = 0;
  int16_t XferCountCurrent = -1;
  int Indicators = 1;
  int XferMech = TWSX_NATIVE;
  // UI_ScanInit was called and its UI_ScanEnd is still due.
  bool ScanOpen = false;
  // UI_StartScanSession opened the dialog's session and its
  // UI_EndScanSession is still due.
  bool UiSessionOpen = false;
  // The dialog's Scan found no area to scan: the transfer is answered as
  // cancelled.
  bool NothingToScan = false;
  // A triplet or the dialog's Scan is running and may dispatch messages:
  // nested calls that would change what it works on are refused.
  bool Busy = false;
  // MSG_CLOSEDS came while the source was busy and was accepted: a running
  // transfer stops at its next band, and the close is carried out once the
  // entry that runs the work returns.
  bool CloseDue = false;
  std::string FileName = kDefaultFileName;
  TW_UINT16 FileFormat = TWFF_BMP;

  bool InState(int lowest, int highest) const {
    return SourceState >= lowest * 100 && SourceState <= highest * 100;
  }
};

// The request's image type field between its two codings.
inline int16_t PixelTypeOfScanMode(int16_t mode) {
  return mode == kScanColour ? TWPT_RGB : mode == kScanGray ? TWPT_GRAY : TWPT_BW;
}
inline int16_t ScanModeOfPixelType(int16_t type) {
  return type == TWPT_RGB ? kScanColour : type == TWPT_GRAY ? kScanGray : kScanLineArt;
}
