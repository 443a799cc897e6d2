// The driver's port commands: the exported SC_ family through which the
// device layer reaches the scanner. Each command goes to the bound port
// library, or in port mode 4 (the USB bridge) to the in-library protocol.
// Plain C functions, the caller cleans the stack; exported undecorated.
#pragma once

#include <cstdint>

extern "C" {

// Port mode, base, time-out and wake-up sequence.
void SC_SetMode(int mode);
uint16_t SC_GetMode(void);
void SC_SetBase(int base);
uint16_t SC_GetBase(void);
void SC_SetTimeOutMS(uint32_t ms);
int SC_SetSwitchCode(const uint8_t* sequence);  // 10 bytes
uint16_t SC_GetErrCode(void);

// Holding the printer port around each scanner operation.
int SC_Open(void);
int SC_Close(void);
int SC_Abort(void);

// Data-port and scanner-register access.
uint8_t SC_Read1(void);
int SC_Write1(int value);
int SC_Read(void* buffer, int length);
int SC_Write(const void* buffer, int length);
uint8_t SC_CmdRead1(int reg);
uint16_t SC_CmdRead2(int reg);
int SC_CmdWrite1(int reg, int value);
uint8_t SC_Cmd2Read(int bank, int reg);
int SC_Cmd2Write(int bank, int reg, int value);
int SC_CmdRead(int reg, void* buffer, int length);
int SC_CmdWrite(int reg, const void* buffer, int length);

// Image data.
int SC_ReadImgInit(int on, int width, int dpi, int quality);
int SC_CmdReadImg(void* buffer, int length, int wait);

// Scanner state.
int SC_IsScannerOn(void);
int SC_IsScannerReady(int id);
int SC_IsScannerHot(int id, uint8_t* status);
uint16_t SC_IsScannerHotAndHome(int id);
uint16_t SC_IsScannerHotVKHome(int id, int a, int b);

// Motor.
int SC_MotorIsVKPos(void);
int SC_MotorSetVKPosFlag(int on);
int SC_MotorMoveAuto(int steps, int flag, int speed, int code);
int SC_MotorIsBusy(uint32_t ms);
int SC_MotorIsHome(uint32_t ms);

// Keys and model.
uint16_t SC_IsButtonPushed(int x);
int SC_IsTQM5302(void);

// Wave tests: a short scan of a7 lines of a4 bytes into a1 with the
// register-6 table a5 (a3 bytes) and the register-7 table a6 (a7 + 5 bytes);
// a14 points at the block's four 16-bit exposure words.
uint16_t SC_WaveTest(void* a1, int a2, int a3, int a4, const uint8_t* a5, const uint8_t* a6,
                     int a7, int a8, int a9, int a10, int a11, int a12, int a13,
                     const uint16_t* a14, int a15, int a16);
uint16_t SC_WaveTestNS(void* a1, int a2, int a3, int a4, const uint8_t* a5, const uint8_t* a6,
                       int a7, int a8, int a9, int a10, int a11, int a12, int a13,
                       const uint16_t* a14, int a15, int a16, int a17);

void SC_Beep(uint32_t frequency, uint32_t ms);

// Printer-port devices, button status and DMA.
int SC_OpenLPT(void);
int SC_CloseLPT(void);
uint16_t SC_QueryButtonStatus(void);
uint16_t SC_ResetButtonStatus(void);
int SC_CanPullingLPT(void);
void SC_SetDMAChannel(int channel);
uint16_t SC_GetDMAChannel(void);
int SC_OpenDMA(int x);
int SC_CloseDMA(void);
int SC_IsDMAOpened(void);

}  // extern "C"
