#pragma once

#include <cstdint>

// The port library (Duma32.dll or Duma.dll beside the driver), bound by name
// when the driver loads. Every entry returns a 32-bit value; for 16-bit and
// 8-bit results only the low bits are defined.
struct PortLibraryEntries {
  uint32_t (*Inportb)(uint32_t port);
  uint32_t (*Outportb)(uint32_t port, uint32_t value);
  uint32_t (*Inportnb)(uint32_t port, int32_t count, void* buffer);
  uint32_t (*Outportnb)(uint32_t port, int32_t count, const void* buffer);
  uint32_t (*VxD_SetSwitchCode)(const uint8_t* seq1, const uint8_t* seq2, uint32_t len1, uint32_t len2);
  uint32_t (*VxD_GetErrCode)();
  uint32_t (*VxD_OpenLPT)();
  uint32_t (*VxD_CloseLPT)();
  void (*VxD_SetTimeOutMS)(uint32_t ms);
  void (*VxD_SetBase)(uint32_t base);
  void (*VxD_SetMode)(int32_t mode);
  uint32_t (*VxD_GetMode)();
  uint32_t (*VxD_GetBase)();
  uint32_t (*VxD_Open)();
  uint32_t (*VxD_Close)();
  uint32_t (*VxD_Abort)();
  uint32_t (*VxD_Read1)();
  uint32_t (*VxD_Write1)(uint32_t value);
  uint32_t (*VxD_Read)(void* buffer, int32_t length);
  uint32_t (*VxD_Write)(const void* buffer, int32_t length);
  uint32_t (*VxD_CmdRead1)(uint32_t reg);
  uint32_t (*VxD_CmdRead2)(uint32_t reg);
  uint32_t (*VxD_CmdWrite1)(uint32_t reg, uint32_t value);
  uint32_t (*VxD_Cmd2Read)(uint32_t bank, uint32_t reg);
  uint32_t (*VxD_Cmd2Write)(uint32_t bank, uint32_t reg, uint32_t value);
  uint32_t (*VxD_CmdRead)(uint32_t reg, void* buffer, int32_t length);
  uint32_t (*VxD_CmdWrite)(uint32_t reg, const void* buffer, int32_t length);
  uint32_t (*VxD_CmdReadImgInit)(int32_t on, int32_t width, int32_t dpi, int32_t quality);
  uint32_t (*VxD_CmdReadImg)(void* buffer, int32_t length, int32_t wait);
  void (*VxD_SetDMAChannel)(int32_t channel);
  uint32_t (*VxD_GetDMAChannel)();
  uint32_t (*VxD_OpenDMA)(uint32_t x);
  uint32_t (*VxD_CloseDMA)();
  uint32_t (*VxD_IsDMAOpened)();
  uint32_t (*VxD_IsScannerOn)();
  uint32_t (*VxD_IsScannerReady)(uint32_t id);
  uint32_t (*VxD_IsScannerHot)(uint32_t id, uint8_t* status);
  uint32_t (*VxD_IsScannerHotAndHome)(uint32_t id);
  uint32_t (*VxD_IsScannerHotVKHome)(uint32_t id, int32_t a, int32_t b);
  uint32_t (*VxD_MotorIsVKPos)();
  uint32_t (*VxD_MotorSetVKPosFlag)(uint32_t on);
  uint32_t (*VxD_MotorMoveAuto)(int32_t steps, uint32_t flag, int32_t speed, uint32_t code);
  uint32_t (*VxD_MotorIsBusy)(uint32_t ms);
  uint32_t (*VxD_MotorIsHome)(uint32_t ms);
  uint32_t (*VxD_QueryButtonStatus)();
  uint32_t (*VxD_ResetButtonStatus)();
  // Buffer addresses are pointer-sized (the same 4 bytes in the i686 build).
  uint32_t (*VxD_WaveTestVxDPart)(uintptr_t w1, uint32_t w2, uint32_t w3, uintptr_t w4, uintptr_t w5,
                                  uint32_t w6, uint32_t w7, uint32_t w8, uint32_t w9, uint32_t w10,
                                  uint32_t w11, uint32_t w12, uintptr_t w13, uint32_t w14, uint32_t w15);
  uint32_t (*VxD_WaveTestVxDPartNS)(uintptr_t s1, uint32_t s2, uint32_t s3, uint32_t s4, uintptr_t s5,
                                    uintptr_t s6, uint32_t s7, uint32_t s8, uint32_t s9, uint32_t s10,
                                    uint32_t s11, uint32_t s12, uint32_t s13, uintptr_t s14, uint32_t s15,
                                    uint32_t s16, uint32_t s17);
  uint32_t (*VxD_IsLPTPreempted)();
  void (*VxD_ReleasePortBetweenScans)();
  void (*VxD_SetTimeOut)(int32_t a, int32_t b);
  uint32_t (*VxD_IsTQM5302)();
  uint32_t (*VxD_IsButtonPushed)(uint32_t x);
};

struct PortLibrary {
  void* module = nullptr;  // HMODULE of the bound library
  bool beepSwitch = false;  // Duma.dll was loaded: SC_Beep uses the Windows Beep call
  PortLibraryEntries entries{};
};

// The process's binding; tests may fill the entries with their own functions.
extern PortLibrary g_portLibrary;

// Loads Duma32.DLL, else Duma.DLL, from the driver's own folder and binds the
// 53 entries. False when neither loads with every entry present.
bool LoadPortLibrary();
// Sends the port library its close request (outside port mode 4) and frees it.
void FreePortLibrary();
