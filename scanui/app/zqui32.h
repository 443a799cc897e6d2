// The exports of zqui32.dll: the scan user-interface functions through which
// a TWAIN source drives the scanner and the scan dialog, and the dialog run
// on its own. Plain C, the caller cleans the stack; 32-bit ints unless said,
// 0 for failure.
#pragma once

#include <windows.h>

#include "BmpRecords.h"
#include "ScanRecords.h"

extern "C" {
int __cdecl UI_GetConnectStatus(void);
int __cdecl UI_GetScannerCaps(ScannerCaps* caps);
int __cdecl UI_GetDefScanStruct(ScanRequest* request);
HWND __cdecl UI_CreateUI(HWND parent, int preset);
int __cdecl UI_StartScanSession(short* areaCount);
int __cdecl UI_GetScanInfo(int fromArea, ScanRequest* request, BmpInfoHeader* header, int* lineBytes, short area);
int __cdecl UI_ScanInit(int uiShown, ScanRequest* request, BmpInfoHeader* header, int* lineBytes, short area);
// Lines delivered into buffer (at most `lines`, and at most 32767 a call);
// 0 at the end, on failure or when the dialog's Stop command set *stopped.
short __cdecl UI_Scan(BYTE* buffer, int lines, int* stopped);
int __cdecl UI_ScanEnd(void);
int __cdecl UI_EndScanSession(void);
int __cdecl UI_CloseUI(void);
int __cdecl UI_IsScannerReady(void);
int __cdecl UI_DisplayErrorMsg(short textId);
void __cdecl UI_SetQualityMode(short quality);
void __cdecl UI_ResetControlCenterAction(void);
void __cdecl EXE_ShowScanDlg(void);
}
