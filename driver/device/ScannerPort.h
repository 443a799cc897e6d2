// The port commands as the scanner device classes use them: one interface,
// so that the device code can run against the SC_ commands in the driver and
// against a recording port in unit tests. Results are those of the commands.
#pragma once

#include <cstdint>

class ScannerPort {
 public:
  virtual ~ScannerPort() = default;

  virtual void SetMode(int mode) = 0;
  virtual uint16_t GetMode() = 0;
  virtual void SetBase(int base) = 0;
  virtual uint16_t GetBase() = 0;
  virtual void SetTimeOutMS(uint32_t ms) = 0;
  virtual int SetSwitchCode(const uint8_t* sequence) = 0;
  virtual uint16_t GetErrCode() = 0;
  virtual uint16_t GetDMAChannel() = 0;

  virtual int Open() = 0;
  virtual int Close() = 0;

  virtual int Write1(int value) = 0;
  virtual uint8_t CmdRead1(int reg) = 0;
  virtual int CmdWrite1(int reg, int value) = 0;
  virtual uint8_t Cmd2Read(int bank, int reg) = 0;
  virtual int Cmd2Write(int bank, int reg, int value) = 0;
  virtual int CmdRead(int reg, void* buffer, int length) = 0;
  virtual int CmdWrite(int reg, const void* buffer, int length) = 0;

  virtual int ReadImgInit(int on, int width, int dpi, int quality) = 0;
  virtual int CmdReadImg(void* buffer, int length, int wait) = 0;

  virtual int IsScannerOn() = 0;
  virtual int IsScannerReady(int id) = 0;
  virtual uint16_t IsScannerHotAndHome(int id) = 0;
  virtual uint16_t IsScannerHotVKHome(int id, int a, int b) = 0;

  virtual int MotorIsVKPos() = 0;
  virtual int MotorSetVKPosFlag(int on) = 0;
  virtual int MotorMoveAuto(int steps, int flag, int speed, int code) = 0;
  virtual int MotorIsBusy(uint32_t ms) = 0;
  virtual int MotorIsHome(uint32_t ms) = 0;

  // The USB protocol's check for a busy printer on the bridge, per model.
  virtual void SetPrinterCheck(bool on) = 0;
  // Ends the USB protocol's busy lock (opens refused for a while after a
  // scanner that did not answer its wake-up): the next open probes at once.
  virtual void EndBusyLock() = 0;

  virtual uint16_t IsButtonPushed(int x) = 0;
  virtual int IsTQM5302() = 0;

  virtual uint16_t WaveTest(void* a1, int a2, int a3, int a4, const uint8_t* a5, const uint8_t* a6, int a7,
                            int a8, int a9, int a10, int a11, int a12, int a13, const uint16_t* a14, int a15,
                            int a16) = 0;
  virtual uint16_t WaveTestNS(void* a1, int a2, int a3, int a4, const uint8_t* a5, const uint8_t* a6, int a7,
                              int a8, int a9, int a10, int a11, int a12, int a13, const uint16_t* a14, int a15,
                              int a16, int a17) = 0;
};
