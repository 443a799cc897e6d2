// The forwarding layer from the scan user interface to the driver's SH_ and
// SS_ exports: one member per export with the same arguments and results
// (the port token as a number, 0 for none), and the default request with the
// edition's gamma. The library holds one per process over ZqDrv32.dll; tests
// put a fake in its place.
#pragma once

#include <cstdint>
#include <string>

#include "BmpRecords.h"
#include "ScanRecords.h"

using PortToken = uintptr_t;

class UiDriver {
 public:
  virtual ~UiDriver() = default;

  virtual int16_t SH_GetErrCode() = 0;
  virtual int SH_GetScannerCaps(ScannerCaps* caps) = 0;
  virtual int SH_IsScannerReady() = 0;
  virtual int SH_SetScanQuality(int quality) = 0;
  virtual PortToken SH_GetScanPort(uint32_t milliseconds) = 0;
  virtual int SH_ReleaseScanPort(PortToken token) = 0;
  virtual std::string SH_GetInitKey() = 0;
  virtual int SH_MotorIsBusy(int milliseconds) = 0;
  virtual int SH_GetDefaultScanParam(ScanParamBlock* block) = 0;

  virtual int16_t SS_GetErrCode() = 0;
  virtual int SS_GetToneTable(uint8_t* table, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) = 0;
  virtual int SS_GetHistoCount(double* counts, int16_t channel) = 0;
  virtual uint8_t SS_GetHistoAutoThreshold(int16_t channel) = 0;
  virtual int SS_GetAutoArea(uint8_t* lines, const BmpInfoHeader* header, int32_t* left, int32_t* top,
                             int32_t* right, int32_t* bottom, double* angle, int16_t margin) = 0;
  virtual int SS_ConnectScannerAuto() = 0;
  virtual int SS_GetDefaultScanStruct(ScanRequest* request) = 0;
  virtual int SS_PreviewScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes) = 0;
  virtual int16_t SS_PreviewScan(uint8_t* buffer, int16_t lines) = 0;
  virtual int SS_PreviewEffectInit(const ScanRequest* request, BmpInfoHeader* header) = 0;
  virtual int SS_PreviewEffect(uint8_t* buffer, int16_t lines) = 0;
  virtual int SS_ScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes,
                          int32_t* bottomUp) = 0;
  virtual int16_t SS_Scan(uint8_t* buffer, int16_t lines) = 0;
  virtual int SS_ScanEnd() = 0;
  virtual int SS_Calibrate(int16_t source) = 0;
  virtual int SS_CalcScanInfo(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes) = 0;
  virtual int SS_Scan2File(const char* path, ScanRequest* request, uint32_t bufferBytes) = 0;

  // SS_GetDefaultScanStruct, then on success the gamma (tone d) of all four
  // tone sets set to the edition's value.
  int GetDefaultRequest(ScanRequest* request, int16_t oemGamma) {
    const int result = SS_GetDefaultScanStruct(request);
    if (result)
      for (int set = 0; set < 4; ++set) request->ToneD[set] = oemGamma;
    return result;
  }
};
