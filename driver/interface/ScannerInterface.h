// The scanner interface: SH_ functions over the process's one scanner
// object. Plain C functions, the caller cleans the stack. While no scanner is
// connected each returns its documented not-connected value.
#pragma once

#include "BmpRecords.h"
#include "ScanPortLock.h"
#include "ScanRecords.h"

#include <windows.h>

#include <cstdint>

extern "C" {

int SH_ConnectScanner2(int mode, int base, int force);
int SH_ConnectScanner(int mode, int force);
int SH_ConnectScannerAuto(void);
int SH_IsScannerOn(void);
// Without a scanner object: the reason of the last failed connect (1 port
// busy, 8 carriage locked, ...) once, else 2.
int16_t SH_GetErrCode(void);
ScannerCaps* SH_GetCaps(void);
// Buffer of at least 260 characters; "" when the path does not fit.
void SH_GetDrviniFname(char* buffer);

void SH_Beep(DWORD frequency, DWORD duration);
int SH_ChangeScannerComm(int mode);
int16_t SH_GetConnectionMode(void);
uint16_t SH_GetConnectionBase(void);
int SH_ResetScanner(int hot);
int SH_GetScannerCaps(void* buffer);
int SH_GetScannerCap(const char* key, int defaultValue);
int SH_CanScanner(int id);
int SH_CalcExpTime(int value, int flag);
int16_t SH_GetPreviewExp(void);
int SH_IsScannerHot(void);
int SH_IsScannerReady(void);
int16_t SH_IsButtonPushed(int key);
int SH_IsTQM5302(void);
int16_t SH_GetAttachment(int16_t* list);
int16_t SH_IsScannerHotAndHome(void);
int16_t SH_IsScannerHotVKHome(void);
int SH_ADFIsPaperReady(int16_t* a, int16_t* b);
int SH_ADFLoadPage(void);
int SH_ADFFeedLine(int lines);
int SH_ADFFeedOutPage(void);

int SH_GetDefaultScanParam(int16_t* out, ScanParamBlock* block);
int SH_GetSafeScanParam(ScanParamBlock* block);
int SH_ScanInit(ScanParamBlock* block, BmpInfoHeader* header, int32_t* lineBytes, int32_t* bottomUp);
int SH_CalcScanInfo(ScanParamBlock* block, BmpInfoHeader* header, int32_t* lineBytes);
int SH_SetScanQuality(int quality);
int16_t SH_Scan(uint8_t* buffer, int16_t lines);
int SH_ScanEnd(void);
int SH_CalibNimbo(const int16_t* exposure, int ignored);
int SH_Calibrate(const int16_t* exposure, int source, int chipOnly);
int SH_WriteLogFile(const char* text, int reset);
const char* SH_GetInitFname(void);
const char* SH_GetInitKey(void);
int16_t SH_GetModelID(void);

int16_t SH_MotorGetPos(void);
int SH_MotorOff(int hold);
int SH_MotorMoveHome(int ignored, int wait);
int SH_MotorMoveVKHome(int wait, int force);
int SH_MotorMoveTo(int position, int autoMove, int half, int speed, int wait);
int SH_MotorMove(int lines, int autoMove, int half, int speed, int wait);
int SH_MotorIsHome(int ms);
int SH_MotorAutoLER(void);
int SH_MotorIsBusy(int ms);

int SH_DownLoadGamma(int a, int b);
int SH_CisLEDon(int red, int green, int blue);
int SH_SelfTest(void);
int SH_XFerTest(int lines, int width, int pattern, const int16_t* exposure, int ignored);
int SH_FIFOTest(int reg, int count, int ignored);
int16_t SH_WaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines);
int16_t SH_KeyWaveTest(uint8_t* buffer, const ScanParamBlock* block, int lines);
int SH_PreWaveTest(int keyPixels, const ScanParamBlock* block);
int SH_EndWaveTest(void);
}

// zqdrv.ini beside the module: the module's path cut after its last
// backslash with "zqdrv.ini" appended, into out (260 characters); "" without
// a backslash or when the result does not fit.
void MakeDrvIniPath(const char* modulePath, char* out);

// Whether the scan cannot bring more lines because it failed: no scanner is
// connected, or a block of the connected one failed and ended its scan.
bool ScannerScanFailed();
