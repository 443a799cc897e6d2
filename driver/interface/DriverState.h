// The scanner interface's process-wide state: the one scanner object, the
// default capability record and the connection flag. Zero at load.
#pragma once

#include "ScanRecords.h"

#include <windows.h>

class CScanDevice9820;

struct DriverState {
  HMODULE moduleHandle = nullptr;  // also the scanner port token
  CScanDevice9820* device = nullptr;
  ScannerCaps* defaultCaps = nullptr;
  int32_t connected = 0;
  // The exposure of the scanner object's last Calibrate (zero for a new object).
  int16_t lastCalibExposure[4] = {};
};

extern DriverState g_driverState;

// Application start and end steps of the scanner interface.
int InitScannerInterface(HMODULE module);
// Deletes the scanner object and the default record.
void ClearDriverState();
