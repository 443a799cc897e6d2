// Scanner state, motor, keys and wave tests: the requests refused while
// another user drives the printer port.
#include "DeviceContract.h"
#include "DumaExports.h"
#include "PortLibrary.h"

using namespace DeviceContract;

namespace {

constexpr uint32_t kBusyHot = 0xFFFE;  // the hot tests' busy answer, apart from their 0 and 0xFFFF

// Refused while busy (B), or with a fresh sample first (B+).
uint32_t B(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t busy = 0,
           uint32_t noDevice = 0) {
  // B passes false and BPlus passes true as Guarded's last argument. While the monitor is busy,
  // both return busy and send nothing; without a device or after a failed call, both return
  // noDevice.
  return PortLibrary::Instance().Guarded(function, record, replySize, busy, noDevice, false);
}
uint32_t BPlus(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t busy = 0,
               uint32_t noDevice = 0) {
  return PortLibrary::Instance().Guarded(function, record, replySize, busy, noDevice, true);
}

}  // namespace

extern "C" {

// Duma widens the byte arguments to 4 bytes (58 bytes); Duma32 packs them (37).
uint32_t VxD_WaveTestVxDPart(uintptr_t w1, uint32_t w2, uint32_t w3, uintptr_t w4, uintptr_t w5, uint32_t w6,
                             uint32_t w7, uint32_t w8, uint32_t w9, uint32_t w10, uint32_t w11, uint32_t w12,
                             uintptr_t w13, uint32_t w14, uint32_t w15) {
  // packedWaveTest chooses the layout. Each of the byte fields w7..w12 and w14 takes one byte when
  // packed and four bytes when widened; the addresses and dwords are sent the same way in both.
  const bool packed = PortLibrary::Instance().Variant().packedWaveTest;
  RequestRecord r;
  r.Address(w1).Dword(w2).Dword(w3).Address(w4).Address(w5).Dword(w6);
  // Only the low byte of each value survives: 0x107 goes out as 07 when packed, or 07 00 00 00
  // when widened.
  for (uint32_t w : {w7, w8, w9, w10, w11, w12}) packed ? r.Byte(w) : r.DwordOfByte(w);
  r.Address(w13);
  packed ? r.Byte(w14) : r.DwordOfByte(w14);
  // Word keeps the low 16 bits, so 0x1000F goes out as 0F 00.
  r.Word(w15);
  // The reply is 2 bytes, so a device answer of 0x12345678 returns 0x5678; 0xFFFF is the answer
  // when there is no device.
  return BPlus(kWaveTest, r, 2, 0, 0xFFFF);
}

uint32_t VxD_WaveTestVxDPartNS(uintptr_t s1, uint32_t s2, uint32_t s3, uint32_t s4, uintptr_t s5, uintptr_t s6,
                               uint32_t s7, uint32_t s8, uint32_t s9, uint32_t s10, uint32_t s11, uint32_t s12,
                               uint32_t s13, uintptr_t s14, uint32_t s15, uint32_t s16, uint32_t s17) {
  RequestRecord r;
  // The NS form uses one layout in both builds and is never packed. Shorts are sign-extended to
  // four bytes (0x18002 becomes 02 80 FF FF), and the byte fields are widened.
  r.Address(s1).DwordOfShort(s2).Dword(s3).Dword(s4).Address(s5).Address(s6).Dword(s7);
  for (uint32_t s : {s8, s9, s10, s11, s12, s13}) r.DwordOfByte(s);
  r.Address(s14).DwordOfByte(s15).DwordOfShort(s16).Dword(s17);
  return BPlus(kWaveTestNS, r, 2, 0, 0xFFFF);
}

// B requests without a busy value answer 0 while the port is busy, which is the same value a
// device could return.
uint32_t VxD_IsScannerReady(uint32_t id) { return B(kIsScannerReady, RequestRecord().DwordOfByte(id), 4); }
uint32_t VxD_IsScannerOn(void) { return B(kIsScannerOn, RequestRecord(), 4); }

uint32_t VxD_IsScannerHotAndHome(uint32_t id) {
  return BPlus(kIsScannerHotAndHome, RequestRecord().DwordOfByte(id), 2, kBusyHot);
}

// status is sent as an address inside the record; the reply is 4 bytes.
uint32_t VxD_IsScannerHot(uint32_t id, uint8_t* status) {
  return B(kIsScannerHot, RequestRecord().DwordOfByte(id).Address(status), 4);
}

uint32_t VxD_IsScannerHotVKHome(uint32_t id, uint32_t a, uint32_t b) {
  return BPlus(kIsScannerHotVKHome, RequestRecord().DwordOfByte(id).DwordOfShort(a).DwordOfShort(b), 2, kBusyHot);
}

uint32_t VxD_MotorIsVKPos(void) { return B(kMotorIsVKPos, RequestRecord(), 4); }
uint32_t VxD_MotorSetVKPosFlag(uint32_t on) { return B(kMotorSetVKPosFlag, RequestRecord().Dword(on), 4); }

// steps and speed are sent as sign-extended shorts: 0xFED4 becomes D4 FE FF FF, and 0x10005
// becomes 05 00 00 00.
uint32_t VxD_MotorMoveAuto(uint32_t steps, uint32_t flag, uint32_t speed, uint32_t code) {
  return BPlus(kMotorMoveAuto, RequestRecord().DwordOfShort(steps).Dword(flag).DwordOfShort(speed).Dword(code), 4);
}

uint32_t VxD_MotorIsBusy(uint32_t ms) { return B(kMotorIsBusy, RequestRecord().Dword(ms), 4); }
uint32_t VxD_MotorIsHome(uint32_t ms) { return B(kMotorIsHome, RequestRecord().Dword(ms), 4); }
// These two take a fresh sample before the busy check, yet when refused they answer 0, just as B
// requests do.
uint32_t VxD_IsButtonPushed(uint32_t x) { return BPlus(kIsButtonPushed, RequestRecord().Dword(x), 2); }
uint32_t VxD_IsTQM5302(void) { return BPlus(kIsTQM5302, RequestRecord(), 4); }

}  // extern "C"
