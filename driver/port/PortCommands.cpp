/*
 * Exports the SC_ scanner entry points, each of which checks bridge mode. Outside bridge mode the
 * call goes to the port library's table. Inside it, the driver reaches the scanner itself through
 * CPortProto, the bridge transport, the line reader and the LPT locks. Bridge-mode queries that
 * read registers wrap themselves in Bracketed, so each opens and closes the scanner. The wave
 * tests keep what they last wrote in WaveTestMemory, and skip rewrites and table downloads while
 * the mode byte, the resolution and bit 0 of register 25 show nothing changed.
 */
#include "PortCommands.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "DeviceContract.h"
#include "BridgeTransport.h"
#include "CPortProto.h"
#include "DriverLineReader.h"
#include "LptLocks.h"
#include "PortIo.h"
#include "PortLibrary.h"
#include "PortWaits.h"
#include "WaveTestMemory.h"

namespace {

constexpr int kBridgePortMode = 4;

const PortLibraryEntries& Lib() { return g_portLibrary.entries; }
CPortProto& Proto() { return ThePortProto(); }
bool Bridge() { return IsBridgeMode(); }
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The tables and the image buffer of a bridge-mode wave test must be there,
// and lines x bytes per line must be a length a read can take.
bool WaveArgumentsUsable(const void* image, const uint8_t* pixelTable, const uint8_t* lineTable, int lines,
                         int lineBytes) {
  // The product is formed in 64 bits: 1000 lines of 3000 bytes pass, and 70000 lines of 40000
  // bytes (2.8e9) fail. lines is capped at INT32_MAX - 5 so the lines + 5 in DownloadWaveTables
  // stays in range.
  return image && pixelTable && lineTable && lines >= 0 && lines <= INT32_MAX - 5 && lineBytes >= 0 &&
         int64_t{lines} * lineBytes <= INT32_MAX;
}

// A bridge-mode sequence between SC_Open and SC_Close; when the open fails
// it returns refused and touches nothing else.
template <typename Result, typename Steps>
Result Bracketed(Result refused, Steps steps) {
  if (!SC_Open()) return refused;
  const Result result = steps();
  SC_Close();
  return result;
}

uint16_t HotAndHome(int id, uint8_t homeRegister, uint8_t homeBit);
int MotorMoveAuto(int steps, int flag, int speed, int code);
int MotorIsBusy(uint32_t ms);
int MotorIsHome(uint32_t ms);
void DownloadWaveTables(WaveTestMemory& memory, int resolution, int tableBytes, const uint8_t* pixelTable,
                        const uint8_t* lineTable, int lines, int modeByte);

}  // namespace

extern "C" {

void SC_SetMode(int mode) {
  // Mode 4 only records bridge mode and port type 4 in the protocol; the port library is not told.
  if (mode == kBridgePortMode) {
    SetBridgeMode(true);
    Proto().SetPortType(kBridgePortMode);
    return;
  }
  SetBridgeMode(false);
  Lib().VxD_SetMode(mode);
}

uint16_t SC_GetMode(void) { return Bridge() ? Proto().PortType() : static_cast<uint16_t>(Lib().VxD_GetMode()); }

void SC_SetBase(int base) {
  // Both sides get the base so either has it after a mode change; the protocol's SetBase closes it
  // first when it is open.
  Proto().SetBase(static_cast<uint16_t>(base));
  Lib().VxD_SetBase(base);
}

uint16_t SC_GetBase(void) { return Bridge() ? Proto().Base() : static_cast<uint16_t>(Lib().VxD_GetBase()); }

void SC_SetTimeOutMS(uint32_t ms) {
  Proto().SetTimeout(ms);
  Lib().VxD_SetTimeOutMS(ms);
}

int SC_SetSwitchCode(const uint8_t* sequence) {
  // A null sequence returns 0 with nothing copied. The library gets the protocol's 10-byte copy
  // and the second wake-up sequence.
  if (!sequence) return 0;
  Proto().SetSwitchCode(sequence);
  return static_cast<int>(Lib().VxD_SetSwitchCode(Proto().SwitchCode(), DeviceContract::kSecondWakeUp,
                                                  CPortProto::kSequenceLength, CPortProto::kSequenceLength));
}

uint16_t SC_GetErrCode(void) {
  return Bridge() ? Proto().TakeErrorWord() : static_cast<uint16_t>(Lib().VxD_GetErrCode());
}

int SC_Open(void) { return Bridge() ? Proto().Open() : static_cast<int>(Lib().VxD_Open()); }
int SC_Close(void) { return Bridge() ? Proto().Close() : static_cast<int>(Lib().VxD_Close()); }
int SC_Abort(void) { return Bridge() ? 0 : static_cast<int>(Lib().VxD_Abort()); }

uint8_t SC_Read1(void) { return Bridge() ? Proto().Read1() : static_cast<uint8_t>(Lib().VxD_Read1()); }

int SC_Write1(int value) {
  return Bridge() ? Proto().Write1(static_cast<uint8_t>(value)) : static_cast<int>(Lib().VxD_Write1(value));
}

int SC_Read(void* buffer, int length) {
  return Bridge() ? Proto().Read(static_cast<uint8_t*>(buffer), length)
                  : static_cast<int>(Lib().VxD_Read(buffer, length));
}

int SC_Write(const void* buffer, int length) {
  return Bridge() ? Proto().Write(static_cast<const uint8_t*>(buffer), length)
                  : static_cast<int>(Lib().VxD_Write(buffer, length));
}

uint8_t SC_CmdRead1(int reg) {
  return Bridge() ? Proto().CmdRead1(static_cast<uint8_t>(reg)) : static_cast<uint8_t>(Lib().VxD_CmdRead1(reg));
}

uint16_t SC_CmdRead2(int reg) {
  return Bridge() ? Proto().CmdRead2(static_cast<uint8_t>(reg)) : static_cast<uint16_t>(Lib().VxD_CmdRead2(reg));
}

int SC_CmdWrite1(int reg, int value) {
  return Bridge() ? Proto().CmdWrite1(static_cast<uint8_t>(reg), static_cast<uint8_t>(value))
                  : static_cast<int>(Lib().VxD_CmdWrite1(reg, value));
}

uint8_t SC_Cmd2Read(int bank, int reg) {
  return Bridge() ? Proto().Cmd2Read(static_cast<uint8_t>(bank), static_cast<uint8_t>(reg))
                  : static_cast<uint8_t>(Lib().VxD_Cmd2Read(bank, reg));
}

int SC_Cmd2Write(int bank, int reg, int value) {
  return Bridge() ? Proto().Cmd2Write(static_cast<uint8_t>(bank), static_cast<uint8_t>(reg), static_cast<uint8_t>(value))
                  : static_cast<int>(Lib().VxD_Cmd2Write(bank, reg, value));
}

int SC_CmdRead(int reg, void* buffer, int length) {
  return Bridge() ? Proto().CmdRead(static_cast<uint8_t>(reg), static_cast<uint8_t*>(buffer), length)
                  : static_cast<int>(Lib().VxD_CmdRead(reg, buffer, length));
}

int SC_CmdWrite(int reg, const void* buffer, int length) {
  return Bridge() ? Proto().CmdWrite(static_cast<uint8_t>(reg), static_cast<const uint8_t*>(buffer), length)
                  : static_cast<int>(Lib().VxD_CmdWrite(reg, buffer, length));
}

// In port mode 4 the driver's own reader always reads raw.
int SC_ReadImgInit(int on, int width, int dpi, int quality) {
  // on reaches only the library; in bridge mode Begin is given 0 whatever on is.
  if (Bridge()) return TheLineReader().Begin(0, width, dpi, quality);
  return static_cast<int>(Lib().VxD_CmdReadImgInit(on, width, dpi, quality));
}

int SC_CmdReadImg(void* buffer, int length, int wait) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_CmdReadImg(buffer, length, wait));
  if (TheBridge().Failed()) return 0;
  return TheLineReader().Read(static_cast<uint8_t*>(buffer), length, static_cast<uint32_t>(wait));
}

int SC_IsScannerOn(void) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_IsScannerOn());
  // The scanner counts as on when the protocol opens; it is closed again whatever Open returned.
  const int open = SC_Open();
  SC_Close();
  return open;
}

int SC_IsScannerReady(int id) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_IsScannerReady(id));
  // Only the low 7 bits of register 2 are compared with id's low byte. Register 2 at 0x95 matches
  // id 0x15, and an id above 0x7F never matches.
  return Bracketed(0, [&] { return (SC_CmdRead1(2) & 0x7F) == (id & 0xFF) ? 1 : 0; });
}

int SC_IsScannerHot(int id, uint8_t* status) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_IsScannerHot(id, status));
  return Bracketed(0, [&] {
    const uint8_t r2 = SC_CmdRead1(2);
    if (status) *status = r2;
    // Hot also needs bit 7: register 2 at 0x95 gives 1 for id 0x15, and 0x15 gives 0.
    return (r2 & 0x7F) == (id & 0xFF) && (r2 & 0x80) ? 1 : 0;
  });
}

uint16_t SC_IsScannerHotAndHome(int id) {
  if (!Bridge()) return static_cast<uint16_t>(Lib().VxD_IsScannerHotAndHome(id));
  return HotAndHome(id, 9, 0x80);
}

uint16_t SC_IsScannerHotVKHome(int id, int a, int b) {
  if (!Bridge()) return static_cast<uint16_t>(Lib().VxD_IsScannerHotVKHome(id, a, b));
  // In bridge mode a and b are not used; home is bit 1 of register 25 instead of bit 7 of register
  // 9.
  return HotAndHome(id, 25, 0x02);
}

int SC_MotorIsVKPos(void) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_MotorIsVKPos());
  return Bracketed(0, [] { return SC_CmdRead1(25) & 2; });
}

int SC_MotorSetVKPosFlag(int on) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_MotorSetVKPosFlag(on));
  return Bracketed(0, [&] {
    const uint8_t r25 = SC_CmdRead1(25);
    // CmdWrite1 keeps register 2 intact in alternate form, so only bit 1 of register 25 changes.
    SC_CmdWrite1(25, on ? (r25 | 2) : (r25 & ~2));
    return 1;
  });
}

int SC_MotorMoveAuto(int steps, int flag, int speed, int code) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_MotorMoveAuto(steps, flag, speed, code));
  return MotorMoveAuto(steps, flag, speed, code);
}

int SC_MotorIsBusy(uint32_t ms) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_MotorIsBusy(ms));
  return Bracketed(0, [&] { return MotorIsBusy(ms); });
}

int SC_MotorIsHome(uint32_t ms) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_MotorIsHome(ms));
  return Bracketed(0, [&] { return MotorIsHome(ms); });
}

uint16_t SC_IsButtonPushed(int x) {
  if (!Bridge()) return static_cast<uint16_t>(Lib().VxD_IsButtonPushed(x));
  return Bracketed<uint16_t>(0xFFFF, [&]() -> uint16_t {
    // 0xFFFF is returned both when the open fails and for the plain form. A nonzero x reads
    // register 25 raw, not as half of the pair. An x of 0 writes 0xFF and then 0 to it and returns
    // 1.
    if (!Proto().Alternate()) return 0xFFFF;
    if (x != 0) return Proto().RawRegisterRead(25);
    Proto().RawRegisterWrite(25, 0xFF);
    Proto().RawRegisterWrite(25, 0);
    return 1;
  });
}

int SC_IsTQM5302(void) {
  if (!Bridge()) return static_cast<int>(Lib().VxD_IsTQM5302());
  return Bracketed(0, [] { return Proto().Alternate() ? 1 : 0; });
}

// a1 image buffer, a2 resolution, a3 bytes of the register-6 table, a4 bytes
// per line, a5/a6 the register-6 and register-7 tables, a7 lines, a8 register
// 5, a9 and a11 feed register 3 and 4, a10 the mode byte of register 4, a13
// the ScanQuality code, a14 the exposure words, a16 the wait of the image
// read; a12 and a15 serve only the port library.
uint16_t SC_WaveTest(void* a1, int a2, int a3, int a4, const uint8_t* a5, const uint8_t* a6, int a7, int a8, int a9,
                     int a10, int a11, int a12, int a13, const uint16_t* a14, int a15, int a16) {
  // Runs in both modes before the branch, with a13 - 1 as quality and a3 as width.
  SC_ReadImgInit(a13, a3, a2, a13 - 1);
  if (!Bridge()) {
    return static_cast<uint16_t>(Lib().VxD_WaveTestVxDPart(Address(a1), a3, a4, Address(a5), Address(a6), a7, a8,
                                                           a9, a10, a11, a12, a13, Address(a14), a15, a16));
  }
  if (!WaveArgumentsUsable(a1, a5, a6, a7, a4) || !a14) return 0;
  // Bad arguments give 0 and a failed open gives 0xFFFF, so the two stay apart.
  if (!SC_Open()) return 0xFFFF;
  WaveTestMemory& memory = TheWaveTestMemory();
  const uint8_t r25 = SC_CmdRead1(25);
  // Registers and tables are rewritten when the mode byte or resolution differs from the memory,
  // or when bit 0 of register 25 is clear. The test sets that bit at its end, so an unchanged
  // repeat skips this block.
  if (a10 != memory.modeByte || a2 != memory.resolution || !(r25 & 1)) {
    auto shadowed = [](uint8_t& shadow, uint8_t value, int reg) {
      if (shadow != value) SC_CmdWrite1(reg, value);
      shadow = value;
    };
    // Register 3 is a9 ORed with bits 2-5 of a11 moved down to bits 0-3: a9 0x40 and a11 0x1C give
    // 0x47.
    shadowed(memory.register3, static_cast<uint8_t>(a9 | ((a11 >> 2) & 0x0F)), 3);
    shadowed(memory.register5, static_cast<uint8_t>(a8), 5);
    for (int i = 0; i < 3; ++i) {
      // Words 1 to 3 of a14 go, low byte only, to registers 10 to 12; word 0 is not used here.
      if (memory.exposure[i] != a14[i + 1]) SC_CmdWrite1(10 + i, a14[i + 1] & 0xFF);
      memory.exposure[i] = a14[i + 1];
    }
    // Quality 0 writes 0, and any other q writes 0x80 | (q - 1): an a13 of 3 gives 0x82.
    if (memory.quality != static_cast<uint8_t>(a13)) SC_CmdWrite1(17, a13 ? 0x80 | (a13 - 1) : 0);
    memory.quality = static_cast<uint8_t>(a13);
    DownloadWaveTables(memory, a2, a3, a5, a6, a7, a10);
  }
  // a11's low two bits go to bits 3-4: a10 0x02 and a11 1 give 0x0A. The second write clears bit 5
  // and sets bit 0, giving 0x0B.
  const int v = a10 | ((a11 & 3) << 3);
  SC_CmdWrite1(4, v);
  SC_CmdWrite1(4, (v & 0xDF) | 1);
  const int wanted = a7 * a4;
  const int read = SC_CmdReadImg(a1, wanted, a16);
  SC_CmdWrite1(4, 0x20);
  SC_CmdWrite1(4, 0);
  SC_CmdWrite1(25, r25 | 1);
  SC_Close();
  // Returns a4, the bytes per line, only when every byte arrived.
  return read == wanted ? static_cast<uint16_t>(a4) : 0;
}

uint16_t SC_WaveTestNS(void* a1, int a2, int a3, int a4, const uint8_t* a5, const uint8_t* a6, int a7, int a8,
                       int a9, int a10, int a11, int a12, int a13, const uint16_t* a14, int a15, int a16, int a17) {
  SC_ReadImgInit(a13, a3, a2, a13 - 1);
  if (!Bridge()) {
    return static_cast<uint16_t>(Lib().VxD_WaveTestVxDPartNS(Address(a1), a2, a3, a4, Address(a5), Address(a6), a7,
                                                             a8, a9, a10, a11, a12, a13, Address(a14), a15, a16,
                                                             a17));
  }
  // a14 is not checked, since the bridge path does not read it.
  if (!WaveArgumentsUsable(a1, a5, a6, a7, a4)) return 0;
  if (!SC_Open()) return 0xFFFF;
  if (a17) SC_Cmd2Write(0, 0, 0);
  const uint8_t r25 = SC_CmdRead1(25);
  WaveTestMemory& memory = TheWaveTestNSMemory();
  // Only the tables are compared and downloaded here; this test has its own memory object and
  // keeps no register shadows.
  if (a10 != memory.modeByte || a2 != memory.resolution || !(r25 & 1)) {
    DownloadWaveTables(memory, a2, a3, a5, a6, a7, a10);
  }
  const int v = a10 | ((a11 & 3) << 3);
  SC_CmdWrite1(4, v);
  // SC_Write1 is a data cycle without an address, following the addressing of register 4 just
  // before; SC_WaveTest uses a second CmdWrite1 here instead.
  SC_Write1((v & 0xDF) | 1);
  const int wanted = a7 * a4;
  const int read = SC_CmdReadImg(a1, wanted, a16);
  SC_CmdWrite1(4, 0x20);
  SC_Write1(0);
  SC_CmdWrite1(5, (a8 & 1) | 0x40);
  SC_CmdWrite1(25, r25 | 1);
  SC_Close();
  return read == wanted ? static_cast<uint16_t>(a4) : 0;
}

// The PC speaker through the port library's port access: timer 2 programmed
// with 1193180 Hz / frequency, gated on through port 0x61 for ms.
void SC_Beep(uint32_t frequency, uint32_t ms) {
  if (g_portLibrary.beepSwitch) {
    Beep(frequency, ms);
    return;
  }
  constexpr uint32_t kTimerHz = 1193180;
  // A frequency of 0 or anything above 1193180 gives divisor 0. Below 19 Hz the divisor passes
  // 0xFFFF (1193180 / 18 = 66287). Neither makes a sound; 1000 Hz gives 1193.
  const uint32_t divisor = frequency ? kTimerHz / frequency : 0;
  if (divisor == 0 || divisor > 0xFFFF) return;  // no tone the timer can make
  const uint32_t start = PortWaits::Now();
  Lib().Outportb(0x43, 0xB6);
  Lib().Outportb(0x42, divisor & 0xFF);
  Lib().Outportb(0x42, divisor >> 8);
  Lib().Outportb(0x61, (Lib().Inportb(0x61) & 0xFF) | 3);
  while (PortWaits::Now() - start < ms) {
  }
  // Clears only bit 1 of port 0x61; bit 0 stays as set above.
  Lib().Outportb(0x61, Lib().Inportb(0x61) & 0xFD);
}

int SC_OpenLPT(void) { return Bridge() ? TheLptLocks().Lock() : static_cast<int>(Lib().VxD_OpenLPT()); }
int SC_CloseLPT(void) { return Bridge() ? TheLptLocks().Unlock() : static_cast<int>(Lib().VxD_CloseLPT()); }

uint16_t SC_QueryButtonStatus(void) {
  return Bridge() ? 0xFFFF : static_cast<uint16_t>(Lib().VxD_QueryButtonStatus());
}

uint16_t SC_ResetButtonStatus(void) {
  return Bridge() ? 0xFFFF : static_cast<uint16_t>(Lib().VxD_ResetButtonStatus());
}

// Bridge mode can always take the port; otherwise only when the library reports it not preempted.
int SC_CanPullingLPT(void) { return Bridge() || Lib().VxD_IsLPTPreempted() == 0 ? 1 : 0; }

void SC_SetDMAChannel(int channel) {
  if (!Bridge()) Lib().VxD_SetDMAChannel(channel);
}

uint16_t SC_GetDMAChannel(void) { return Bridge() ? 0xFFFF : static_cast<uint16_t>(Lib().VxD_GetDMAChannel()); }
int SC_OpenDMA(int x) { return Bridge() ? 0 : static_cast<int>(Lib().VxD_OpenDMA(x)); }
int SC_CloseDMA(void) { return Bridge() ? 1 : static_cast<int>(Lib().VxD_CloseDMA()); }
int SC_IsDMAOpened(void) { return Bridge() ? 0 : static_cast<int>(Lib().VxD_IsDMAOpened()); }

}  // extern "C"

namespace {

// 1 when register 2 shows the chip id with the lamp bit and the home bit is
// set, 0xFFFF when only the home bit is missing, else 0.
uint16_t HotAndHome(int id, uint8_t homeRegister, uint8_t homeBit) {
  return Bracketed<uint16_t>(0, [&]() -> uint16_t {
    const uint8_t r2 = SC_CmdRead1(2);
    if ((r2 & 0x7F) != (id & 0xFF) || !(r2 & 0x80)) return 0;
    return (SC_CmdRead1(homeRegister) & homeBit) ? 1 : 0xFFFF;
  });
}

// Steps and speed are 16-bit signed; registers 14 and 15 hold 14 bits of the
// step count, so a longer move is refused rather than cut short.
int MotorMoveAuto(int steps, int flag, int speed, int code) {
  constexpr int kMaxSteps = 0x3FFF;
  // Only the low 16 bits count: steps of 0x18000 become -32768, whose size exceeds 0x3FFF, so the
  // move is refused.
  const int s = static_cast<int16_t>(steps);
  const int v = static_cast<int16_t>(speed);
  const int d = std::abs(s);
  if (d > kMaxSteps) return 0;
  // Forward is 0x10, and backward or zero is 0x30. Code adds 1 and flag sets bit 3: -100 steps
  // with code and flag give 0x39.
  int c = s > 0 ? 0x10 : 0x30;
  if (code) c += 1;
  if (flag) c |= 0x08;
  return Bracketed(0, [&] {
    if (v >= 0) SC_CmdWrite1(9, v);
    SC_CmdWrite1(5, code ? 1 : 0);
    // Register 5 is written with bit 4 clear first, so the final write of c is what sets it.
    SC_CmdWrite1(5, c & ~0x10);
    // The 14 bits are split over two registers: 5000 steps (0x1388) write 0x88 to register 14 and
    // 0x13 to register 15.
    SC_CmdWrite1(14, d & 0xFF);
    SC_CmdWrite1(15, (d >> 8) & 0x3F);
    const uint8_t r16 = SC_CmdRead1(16);
    SC_CmdWrite1(16, s >= 0 ? (r16 | 4) : (r16 & ~4));
    SC_CmdWrite1(5, c);  // bit 4 starts the move
    const uint8_t r25 = SC_CmdRead1(25);
    SC_CmdWrite1(25, r25 & ~2);  // off the virtual-key position
    return 1;
  });
}

int MotorIsBusy(uint32_t ms) {
  int running = 0;
  // The result is bit 7 of register 5 as last read: 0x80 when the motor was still running at the
  // end of polling, else 0.
  PortWaits::PollUntil(PortWaits::AlignedDeadline(ms), [&] { return !(running = SC_CmdRead1(5) & 0x80); });
  return running;
}

// A motor that stops just short of the sensor may still reach it: a few more
// milliseconds of polling.
int MotorIsHome(uint32_t ms) {
  constexpr uint32_t kSettleMs = 3;
  int home = 0;
  bool stopped = false;
  PortWaits::PollUntil(PortWaits::AlignedDeadline(ms), [&] {
    home = SC_CmdRead1(9) & 0x80;
    stopped = !home && !(SC_CmdRead1(5) & 0x80);
    return home || stopped;
  });
  // After a stop without home, register 9 is polled for 3 ms more. The result is bit 7's value,
  // 0x80, or 0.
  if (stopped) PortWaits::PollUntil(PortWaits::Now() + kSettleMs, [&] { return home = SC_CmdRead1(9) & 0x80; });
  return home;
}

// Register 7 takes one line-table entry per line and five more; register 2
// is read before each table. The tables count as downloaded only when both
// went through whole.
void DownloadWaveTables(WaveTestMemory& memory, int resolution, int tableBytes, const uint8_t* pixelTable,
                        const uint8_t* lineTable, int lines, int modeByte) {
  SC_CmdRead1(2);
  const bool lineTableSent = SC_CmdWrite(7, lineTable, lines + 5) == lines + 5;
  SC_CmdRead1(2);
  const bool pixelTableSent = SC_CmdWrite(6, pixelTable, tableBytes) == tableBytes;
  // A failed download stores -1, so the next call downloads again unless its own mode byte is -1;
  // the resolution is stored either way.
  memory.modeByte = lineTableSent && pixelTableSent ? modeByte : -1;
  memory.resolution = resolution;
}

}  // namespace
