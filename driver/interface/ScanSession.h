// The scan session: SS_ functions that turn a ScanRequest into a finished
// image through the scanner interface and the image library's converters.
// Plain C functions, the caller cleans the stack. One scan at a time per
// process; the caller holds the scanner port lock around each scan.
#pragma once

#include "BmpRecords.h"
#include "ScanRecords.h"

#include <windows.h>

#include <cstdint>

extern "C" {

int SS_ConnectScannerAuto(void);
int SS_ConnectScanner2(int mode, int base, int flag);
int SS_ConnectScanner(int mode, int flag);

int SS_GetDefaultScanStruct(int16_t* out, ScanRequest* request);
int SS_GetSafeScanStruct(ScanRequest* request);
int SS_CalcScanInfo(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes);
int SS_ScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes, int32_t* bottomUp);
// Up to `lines` processed lines into buffer; 0 at the end of the image or
// on failure. The buffer holds `lines` output lines and the raw lines that
// this asks of the scanner (at least one raw line).
int16_t SS_Scan(uint8_t* buffer, int16_t lines);
int SS_ScanEnd(void);
int16_t SS_GetErrCode(void);

int SS_GetToneTable(uint8_t* table, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e);
// Channels 0 to 3; any other channel gives 0 and leaves buffer untouched.
int SS_GetHistoCount(double* buffer, int16_t channel);
uint8_t SS_GetHistoAutoThreshold(int16_t channel);
int SS_HTConvert(uint8_t* lines, BmpInfoHeader* header, int16_t pattern);

// Preview, scan to file and calibration.
int SS_PreviewScanInit(const ScanRequest* request, BmpInfoHeader* header, int32_t* lineBytes);
int16_t SS_PreviewScan(uint8_t* buffer, int16_t lines);
int SS_PreviewEffectInit(const ScanRequest* request, BmpInfoHeader* header);
int SS_PreviewEffect(uint8_t* buffer, int16_t lines);
int SS_Calibrate(int16_t source);
int SS_Calibrate2(int16_t source, int withShading);
int SS_Scan2File(const char* path, ScanRequest* request, uint32_t bufferBytes);
int SS_Preview2File(const char* path, ScanRequest* request, uint32_t bufferBytes);
int SS_GetAutoArea(uint8_t* lines, const BmpInfoHeader* header, int32_t* left, int32_t* top, int32_t* right,
                   int32_t* bottom, double* angle, int16_t margin);
}

// Application start and end of the session (the end steps do no work).
int InitScanSession(HMODULE module);
int ExitScanSession();
