// The forwarding layer over ZqDrv32.dll's exports.
#pragma once

#include "UiDriver.h"

// Holds no state, and every method forwards straight to an export, so separate instances behave
// alike.
class DriverLayer : public UiDriver {
 public:
  int16_t SH_GetErrCode() override;
  int SH_GetScannerCaps(ScannerCaps* caps) override;
  int SH_IsScannerReady() override;
  int SH_SetScanQuality(int quality) override;
  // A null token means the port was not had within the wait. PortTokens and QueryScanner test for
  // it before keeping or releasing a token.
  PortToken SH_GetScanPort(uint32_t milliseconds) override;
  int SH_ReleaseScanPort(PortToken token) override;
  // Returns an owned copy, so callers never hold the driver's own pointer.
  std::string SH_GetInitKey() override;
  int SH_MotorIsBusy(int milliseconds) override;
  // Takes only the block; the export's extra short argument is handled inside.
  int SH_GetDefaultScanParam(ScanParamBlock* block) override;

  int16_t SS_GetErrCode() override;
  int SS_GetToneTable(uint8_t* table, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) override;
  int SS_GetHistoCount(double* counts, int16_t channel) override;
  uint8_t SS_GetHistoAutoThreshold(int16_t channel) override;
  int SS_GetAutoArea(uint8_t* lines, const BmpInfoHeader* header, int32_t* left, int32_t* top, int32_t* right,
                     int32_t* bottom, double* angle, int16_t margin) override;
  int SS_ConnectScannerAuto() override;
  // Takes only the request; the export's extra short argument is handled inside.
  int SS_GetDefaultScanStruct(ScanRequest* request) override;
  int SS_PreviewScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes) override;
  int16_t SS_PreviewScan(uint8_t* buffer, int16_t lines) override;
  int SS_PreviewEffectInit(const ScanRequest* request, BmpInfoHeader* header) override;
  int SS_PreviewEffect(uint8_t* buffer, int16_t lines) override;
  int SS_ScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes, int32_t* bottomUp) override;
  int16_t SS_Scan(uint8_t* buffer, int16_t lines) override;
  int SS_ScanEnd() override;
  int SS_Calibrate(int16_t source) override;
  int SS_CalcScanInfo(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes) override;
  int SS_Scan2File(const char* path, ScanRequest* request, uint32_t bufferBytes) override;
};
