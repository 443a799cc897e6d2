// ZqPoll.dll: the key poller's exports, plain C functions (the caller cleans
// the stack). The control center passes its window and the names of the
// three messages; every poll tick posts key down and key up (wParam the key,
// 0 to 5, 6 none) and the polling status.
#pragma once

#include <windows.h>

extern "C" {
int EnablePoll(BOOL enable);
int IsPollEnable(void);
int IsScannerHot(void);
int POLL_GetConnectAddr(void);
int POLL_GetConnectMode(void);
int POLL_GetDefaultKeyPos(int key);
int POLL_GetInterval(void);
int POLL_GetKeyPos(int key);
int POLL_GetKeyPosOffset(void);
int POLL_GetKeyWidth(void);
int POLL_GetMotorPos(void);
int POLL_GetNumOfKey(void);
int POLL_GetPixelGap(void);
int POLL_GetPollDPI(void);
int POLL_GetPollScanMode(void);
BYTE* POLL_GetReferenceLine(void);
BYTE* POLL_GetScanLine(void);
int POLL_GetScanLineSize(void);
int POLL_GetSensitivity(void);
int POLL_IsScannerOn(void);
void POLL_OptimizeKeyPos(int key);
void POLL_ResetKeyToDefaultPos(void);
int POLL_SetPollDPI(int value);
int POLL_SetPollInterval(int ms);
int POLL_SetPollKeyPosOffset(int value);
int POLL_SetPollPixelGap(int value);
int POLL_SetPollScanMode(int value);
int POLL_SetPollSense(int value);
int PollEnd(void);
int PollInit(int a, int b, int c);
int PollInitKey(const char* downName, const char* upName, const char* statusName, HWND window);
int SetInterval(int ms);
int SetSensitivity(int value);
}
