/*
 * Implements UiDriver by calling the global driver exports of the same names one for one and
 * returning their results unchanged. Three kinds of call adapt the form. The port token is cast
 * between PortToken and the handle type the export uses. The init key is copied into a
 * std::string, with null becoming empty. The two default-parameter calls supply a local short that
 * the interface does not expose.
 */
#include "DriverLayer.h"

#include "ScanSession.h"
#include "ScannerInterface.h"

int16_t DriverLayer::SH_GetErrCode() { return ::SH_GetErrCode(); }
int DriverLayer::SH_GetScannerCaps(ScannerCaps* caps) { return ::SH_GetScannerCaps(caps); }
int DriverLayer::SH_IsScannerReady() { return ::SH_IsScannerReady(); }
int DriverLayer::SH_SetScanQuality(int quality) { return ::SH_SetScanQuality(quality); }

// The export's handle and PortToken are reinterpret_cast both ways, so a token must reach
// SH_ReleaseScanPort unchanged.
PortToken DriverLayer::SH_GetScanPort(uint32_t milliseconds) {
  return reinterpret_cast<PortToken>(::SH_GetScanPort(milliseconds));
}

int DriverLayer::SH_ReleaseScanPort(PortToken token) {
  return ::SH_ReleaseScanPort(reinterpret_cast<HMODULE>(token));
}

// The key is copied at once; a null pointer gives an empty string, which ModelName treats as no
// key.
std::string DriverLayer::SH_GetInitKey() {
  const char* key = ::SH_GetInitKey();
  return key ? key : "";
}

int DriverLayer::SH_MotorIsBusy(int milliseconds) { return ::SH_MotorIsBusy(milliseconds); }

// The export's first argument is a local that is discarded, so only the block reaches the caller.
int DriverLayer::SH_GetDefaultScanParam(ScanParamBlock* block) {
  int16_t unused = 0;
  return ::SH_GetDefaultScanParam(&unused, block);
}

int16_t DriverLayer::SS_GetErrCode() { return ::SS_GetErrCode(); }

int DriverLayer::SS_GetToneTable(uint8_t* table, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) {
  return ::SS_GetToneTable(table, a, b, c, d, e);
}

int DriverLayer::SS_GetHistoCount(double* counts, int16_t channel) { return ::SS_GetHistoCount(counts, channel); }
uint8_t DriverLayer::SS_GetHistoAutoThreshold(int16_t channel) { return ::SS_GetHistoAutoThreshold(channel); }

int DriverLayer::SS_GetAutoArea(uint8_t* lines, const BmpInfoHeader* header, int32_t* left, int32_t* top,
                                int32_t* right, int32_t* bottom, double* angle, int16_t margin) {
  return ::SS_GetAutoArea(lines, header, left, top, right, bottom, angle, margin);
}

int DriverLayer::SS_ConnectScannerAuto() { return ::SS_ConnectScannerAuto(); }

// As above, the extra short stays local; only the request is filled for the caller.
int DriverLayer::SS_GetDefaultScanStruct(ScanRequest* request) {
  int16_t unused = 0;
  return ::SS_GetDefaultScanStruct(&unused, request);
}

int DriverLayer::SS_PreviewScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes) {
  return ::SS_PreviewScanInit(request, header, lineBytes);
}

int16_t DriverLayer::SS_PreviewScan(uint8_t* buffer, int16_t lines) { return ::SS_PreviewScan(buffer, lines); }

int DriverLayer::SS_PreviewEffectInit(const ScanRequest* request, BmpInfoHeader* header) {
  return ::SS_PreviewEffectInit(request, header);
}

int DriverLayer::SS_PreviewEffect(uint8_t* buffer, int16_t lines) { return ::SS_PreviewEffect(buffer, lines); }

int DriverLayer::SS_ScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes,
                             int32_t* bottomUp) {
  return ::SS_ScanInit(request, header, lineBytes, bottomUp);
}

int16_t DriverLayer::SS_Scan(uint8_t* buffer, int16_t lines) { return ::SS_Scan(buffer, lines); }
int DriverLayer::SS_ScanEnd() { return ::SS_ScanEnd(); }
int DriverLayer::SS_Calibrate(int16_t source) { return ::SS_Calibrate(source); }

int DriverLayer::SS_CalcScanInfo(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes) {
  return ::SS_CalcScanInfo(request, header, lineBytes);
}

int DriverLayer::SS_Scan2File(const char* path, ScanRequest* request, uint32_t bufferBytes) {
  return ::SS_Scan2File(path, request, bufferBytes);
}
