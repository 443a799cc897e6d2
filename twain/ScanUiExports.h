// The scan user interface library's session functions as zqui32.dll exports
// them: plain C, 32-bit ints unless said, window handles as HWND.
#pragma once

#include "BmpRecords.h"
#include "ScanRecords.h"

#include <windows.h>

extern "C" {
int __cdecl UI_GetConnectStatus(void);
int __cdecl UI_GetScannerCaps(ScannerCaps* caps);
int __cdecl UI_GetDefScanStruct(ScanRequest* request);
void __cdecl UI_ResetControlCenterAction(void);
HWND __cdecl UI_CreateUI(HWND parent, int preset);
int __cdecl UI_CloseUI(void);
void __cdecl UI_SetQualityMode(short quality);
int __cdecl UI_StartScanSession(short* areaCount);
int __cdecl UI_ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int* lineBytes, short area);
short __cdecl UI_Scan(BYTE* buffer, int lines, int* stopped);
int __cdecl UI_ScanEnd(void);
int __cdecl UI_EndScanSession(void);
int __cdecl UI_IsScannerReady(void);
int __cdecl UI_DisplayErrorMsg(short textId);
}
