/*
 * Adapts the SC_ port commands to the ScannerPort interface. Each override passes its arguments
 * unchanged to the SC_ command of the same name and returns that command's result. The two
 * exceptions are the printer check, which goes to the USB printer-check object, and the busy lock,
 * which goes to the port-protocol object. The adapter holds no state of its own. ScPortCommands
 * hands out one function-local instance, so device code that holds the interface reference can be
 * run against a recording port instead.
 */
#include "ScPortCommands.h"

#include "CPortProto.h"
#include "PortCommands.h"
#include "UsbPrinterCheck.h"

namespace {

// Sits in an anonymous namespace, so ScPortCommands is the only way to reach it.
class ScCommandPort : public ScannerPort {
 public:
  void SetMode(int mode) override { SC_SetMode(mode); }
  uint16_t GetMode() override { return SC_GetMode(); }
  void SetBase(int base) override { SC_SetBase(base); }
  uint16_t GetBase() override { return SC_GetBase(); }
  void SetTimeOutMS(uint32_t ms) override { SC_SetTimeOutMS(ms); }
  int SetSwitchCode(const uint8_t* sequence) override { return SC_SetSwitchCode(sequence); }
  uint16_t GetErrCode() override { return SC_GetErrCode(); }
  uint16_t GetDMAChannel() override { return SC_GetDMAChannel(); }
  int Open() override { return SC_Open(); }
  int Close() override { return SC_Close(); }
  int Write1(int value) override { return SC_Write1(value); }
  uint8_t CmdRead1(int reg) override { return SC_CmdRead1(reg); }
  int CmdWrite1(int reg, int value) override { return SC_CmdWrite1(reg, value); }
  uint8_t Cmd2Read(int bank, int reg) override { return SC_Cmd2Read(bank, reg); }
  int Cmd2Write(int bank, int reg, int value) override { return SC_Cmd2Write(bank, reg, value); }
  int CmdRead(int reg, void* buffer, int length) override { return SC_CmdRead(reg, buffer, length); }
  int CmdWrite(int reg, const void* buffer, int length) override { return SC_CmdWrite(reg, buffer, length); }
  int ReadImgInit(int on, int width, int dpi, int quality) override { return SC_ReadImgInit(on, width, dpi, quality); }
  int CmdReadImg(void* buffer, int length, int wait) override { return SC_CmdReadImg(buffer, length, wait); }
  int IsScannerOn() override { return SC_IsScannerOn(); }
  int IsScannerReady(int id) override { return SC_IsScannerReady(id); }
  uint16_t IsScannerHotAndHome(int id) override { return SC_IsScannerHotAndHome(id); }
  uint16_t IsScannerHotVKHome(int id, int a, int b) override { return SC_IsScannerHotVKHome(id, a, b); }
  int MotorIsVKPos() override { return SC_MotorIsVKPos(); }
  int MotorSetVKPosFlag(int on) override { return SC_MotorSetVKPosFlag(on); }
  int MotorMoveAuto(int steps, int flag, int speed, int code) override {
    return SC_MotorMoveAuto(steps, flag, speed, code);
  }
  int MotorIsBusy(uint32_t ms) override { return SC_MotorIsBusy(ms); }
  int MotorIsHome(uint32_t ms) override { return SC_MotorIsHome(ms); }
  // Has no SC_ counterpart; the per-model switch is passed to the process's USB printer-check
  // object.
  void SetPrinterCheck(bool on) override { TheUsbPrinterCheck().Enable(on); }
  // Also has no SC_ counterpart; it goes to the port-protocol object.
  void EndBusyLock() override { ThePortProto().EndBusyLock(); }
  uint16_t IsButtonPushed(int x) override { return SC_IsButtonPushed(x); }
  int IsTQM5302() override { return SC_IsTQM5302(); }
  // The sixteen arguments are passed on position by position; WaveTestNS below does the same with
  // a seventeenth.
  uint16_t WaveTest(void* a1, int a2, int a3, int a4, const uint8_t* a5, const uint8_t* a6, int a7, int a8, int a9,
                    int a10, int a11, int a12, int a13, const uint16_t* a14, int a15, int a16) override {
    return SC_WaveTest(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16);
  }
  uint16_t WaveTestNS(void* a1, int a2, int a3, int a4, const uint8_t* a5, const uint8_t* a6, int a7, int a8,
                      int a9, int a10, int a11, int a12, int a13, const uint16_t* a14, int a15, int a16,
                      int a17) override {
    return SC_WaveTestNS(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17);
  }
};

}  // namespace

ScannerPort& ScPortCommands() {
  // Function-local static: it is built on the first call (a thread-safe initialisation since
  // C++11), and the same object is returned for the rest of the process.
  static ScCommandPort port;
  return port;
}
