// The exports of the port libraries Duma.dll and Duma32.dll, as the scanner
// driver binds them by name. Plain C functions, the caller cleans the stack;
// every argument and result is 32 bits wide (16- and 8-bit results in the
// low bits). The last eight are exported by Duma32.dll only.
#pragma once

#include <cstdint>

extern "C" {

// One byte read through a device request; 0xFFFFFFFF without a device or when the request fails.
uint32_t Inportb(uint32_t port);
// 1 when the device took the byte, else 0.
uint32_t Outportb(uint32_t port, uint32_t value);
// Moves count bytes between the port and the caller's buffer, whose address goes into the request
// record; a count of 0 or below returns 0 at once.
uint32_t Inportnb(uint32_t port, int32_t count, void* buffer);
uint32_t Outportnb(uint32_t port, int32_t count, const void* buffer);
// Returns 0 whatever the argument.
uint32_t GetIoBase(uint32_t ignored);
uint32_t VxDReadForImp_Scan(uint32_t a1, int32_t a2, uint32_t a3, uint32_t a4, uint32_t a5, uint32_t a6, uint32_t a7);

uint32_t VxD_GetErrCode(void);
uint32_t VxD_OpenLPT(void);
uint32_t VxD_CloseLPT(void);
void VxD_SetTimeOutMS(uint32_t ms);
void VxD_SetBase(uint32_t base);
void VxD_SetMode(uint32_t mode);
uint32_t VxD_GetMode(void);
uint32_t VxD_GetBase(void);
uint32_t VxD_Open(void);
uint32_t VxD_Close(void);
uint32_t VxD_Abort(void);

uint32_t VxD_Read1(void);
uint32_t VxD_Write1(uint32_t value);
uint32_t VxD_Read(void* buffer, uint32_t length);
uint32_t VxD_Write(const void* buffer, uint32_t length);
uint32_t VxD_CmdRead1(uint32_t reg);
uint32_t VxD_CmdWrite1(uint32_t reg, uint32_t value);
uint32_t VxD_Cmd2Read(uint32_t bank, uint32_t reg);
uint32_t VxD_Cmd2Write(uint32_t bank, uint32_t reg, uint32_t value);
uint32_t VxD_CmdRead(uint32_t reg, void* buffer, uint32_t length);
uint32_t VxD_CmdWrite(uint32_t reg, const void* buffer, uint32_t length);
uint32_t VxD_CmdRead2(uint32_t reg);

// length is signed; the image requests this library sends carry the buffer address, the remaining
// length and wait as a 16-bit field.
uint32_t VxD_CmdReadImg(void* buffer, int32_t length, uint32_t wait);
uint32_t VxD_CmdReadImgInit(uint32_t on, uint32_t width, uint32_t dpi, uint32_t quality);

void VxD_SetDMAChannel(uint32_t channel);
uint32_t VxD_GetDMAChannel(void);
uint32_t VxD_OpenDMA(uint32_t x);
uint32_t VxD_CloseDMA(void);
uint32_t VxD_IsDMAOpened(void);
uint32_t VxD_QueryButtonStatus(void);
uint32_t VxD_ResetButtonStatus(void);
void VxD_ReleasePortBetweenScans(void);
uint32_t VxD_SetSwitchCode(const void* seq1, const void* seq2, uint32_t len1, uint32_t len2);
uint32_t VxD_IsLPTPreempted(void);
uint32_t VxD_Beeper(uint32_t a, uint32_t b, uint32_t c);
void VxD_SetTimeOut(uint32_t a, uint32_t b);
uint32_t VxD_EppFourByte(uint32_t a, uint32_t b);

// The uintptr_t parameters are pointer-wide while all others are 32 bits.
uint32_t VxD_WaveTestVxDPart(uintptr_t w1, uint32_t w2, uint32_t w3, uintptr_t w4, uintptr_t w5, uint32_t w6,
                             uint32_t w7, uint32_t w8, uint32_t w9, uint32_t w10, uint32_t w11, uint32_t w12,
                             uintptr_t w13, uint32_t w14, uint32_t w15);
uint32_t VxD_WaveTestVxDPartNS(uintptr_t s1, uint32_t s2, uint32_t s3, uint32_t s4, uintptr_t s5, uintptr_t s6,
                               uint32_t s7, uint32_t s8, uint32_t s9, uint32_t s10, uint32_t s11, uint32_t s12,
                               uint32_t s13, uintptr_t s14, uint32_t s15, uint32_t s16, uint32_t s17);
uint32_t VxD_IsScannerReady(uint32_t id);
uint32_t VxD_IsScannerOn(void);
uint32_t VxD_IsScannerHotAndHome(uint32_t id);
uint32_t VxD_IsScannerHot(uint32_t id, uint8_t* status);
uint32_t VxD_IsScannerHotVKHome(uint32_t id, uint32_t a, uint32_t b);
uint32_t VxD_MotorIsVKPos(void);
uint32_t VxD_MotorSetVKPosFlag(uint32_t on);
uint32_t VxD_MotorMoveAuto(uint32_t steps, uint32_t flag, uint32_t speed, uint32_t code);
uint32_t VxD_MotorIsBusy(uint32_t ms);
uint32_t VxD_MotorIsHome(uint32_t ms);
uint32_t VxD_IsButtonPushed(uint32_t x);
uint32_t VxD_IsTQM5302(void);

uint32_t VxD_AcquirePort(void);
uint32_t VxD_ReleasePort(void);
uint32_t VxD_SelectBitRead(void);
uint32_t VxD_SelectBitWrite(uint32_t x);
uint32_t VxD_OpenWithBit3Set(uint32_t x);
uint32_t VxD_CheckECP(void);
void VxD_OutportECR(void);
void VxD_Wakeup8(void);

}  // extern "C"
