/*
 * Drives the scanner's register protocol through port reads and writes at base, base+1 and base+2,
 * and through the EPP address and data ports at base+3 and base+4. Open either reuses a selection
 * that is still in place or runs the bridge's OpenCheck and then Select. Select sends the wake-up
 * sequence in plain form and then in alternate form, and keeps the form that RegisterTest accepts.
 * alternate_ then changes how CmdRead1 and CmdWrite1 reach registers 2 and 25. A selection that
 * gets no status answer starts a busy lock that refuses Open for kBusyLockMs.
 */
#include "CPortProto.h"

#include <cstring>

#include "DeviceContract.h"
#include "BridgeTransport.h"
#include "LptLocks.h"
#include "PortIo.h"
#include "PortWaits.h"
#include "UsbPrinterCheck.h"

namespace DC = DeviceContract;

namespace {

constexpr uint8_t kStatusNotSelected = 0x08;  // status port bit 3: no scanner answered
constexpr uint8_t kStatusEppTimeout = 0x01;
constexpr uint8_t kClock = 0x80;              // data port bit 7 clocks a wake-up bit in
constexpr uint8_t kCmd2ReadControl = 0x34;
constexpr uint16_t kBridgeModeOffset = 5;     // port base + 5: the bridge's mode register
constexpr uint8_t kModeMask = 0x16;
constexpr uint8_t kPairRegister = 2;          // with alternate access: registers 2 and 25 in turn
constexpr uint8_t kPairedRegister = 25;

}  // namespace

void CPortProto::SetBase(uint16_t base) {
  CPortProtoBase::SetBase(base);
  eppAddressPort_ = base + 3;
  eppDataPort_ = base + 4;
}

void CPortProto::SetSwitchCode(const uint8_t* sequence) {
  std::memcpy(firstSequence_, sequence, kSequenceLength);
}

bool CPortProto::IsUsbModelSequence() const {
  return std::memcmp(firstSequence_ + kSequenceLength - 3, DC::kUsbModelPattern, 3) == 0;
}

bool CPortProto::OpenRefused() const { return base_ != kUsbBase || !IsUsbModelSequence(); }

// The busy lock ends by the tick count alone, so it ends also for a caller
// that runs no message loop.
bool CPortProto::BusyLocked() {
  // Unsigned subtraction survives a tick wrap: a start of 0xFFFFFF00 and a tick of 0x500 give
  // 0x600, which is 1536 ms, so the lock still holds.
  if (busy_ && tick_() - busyStart_ >= kBusyLockMs) busy_ = false;
  return busy_;
}

void CPortProto::StartBusyLock() {
  busy_ = true;
  busyStart_ = tick_();
}

int CPortProto::Open() {
  if (OpenRefused()) return 0;
  if (TheUsbPrinterCheck().IsUsbPrinterBusy() || BusyLocked()) return 0;
  BridgeTransport& bridge = TheBridge();
  bridge.ClearFailure();
  const uint8_t mode = PortInportb(base_ + kBridgeModeOffset) & kModeMask;
  // The early return needs all three conditions: the masked mode reads selected or block, status
  // bit 3 is clear, and open_ is set. In that case nothing is sent to the scanner.
  if ((mode == DC::kBridgeModeSelected || mode == DC::kBridgeModeBlock) &&
      !(PortInportb(statusPort_) & kStatusNotSelected) && open_) {
    return 1;
  }
  // Cleared again after the mode and status reads, since Select returns 0 at once while the
  // failure flag is set.
  bridge.ClearFailure();
  if (!bridge.OpenCheck()) return 0;
  open_ = Select();
  if (open_) {
    bridge.SetBridgeMode(DC::kBridgeModeSelected);
    return 1;
  }
  bridge.BridgeReset();
  return 0;
}

int CPortProto::Select() {
  BridgeTransport& bridge = TheBridge();
  if (bridge.Failed()) return 0;
  alternate_ = 0;
  bridge.SetBridgeMode(DC::kBridgeModeIdle);
  SendSelectSequence();
  if (!(PortInportb(statusPort_) & kStatusNotSelected) && RegisterTest()) return 1;
  alternate_ = 1;
  bridge.SetBridgeMode(DC::kBridgeModeIdle);
  SendSelectSequence();
  // In alternate form, a scanner that answers the status check is not locked out even when
  // RegisterTest fails, and alternate_ stays 1 either way.
  if (!(PortInportb(statusPort_) & kStatusNotSelected)) return RegisterTest();
  StartBusyLock();
  return 0;
}

// Two clock pulses per bit; the very last one leaves the clock high.
void CPortProto::Clock(uint8_t a, bool leaveHigh) {
  PortOutportb(dataPort_, a);
  PortOutportb(dataPort_, a | kClock);
  PortOutportb(dataPort_, a & ~kClock);
  PortOutportb(dataPort_, a | kClock);
  if (!leaveHigh) PortOutportb(dataPort_, a & ~kClock);
}

void CPortProto::SendSelectSequence() {
  if (alternate_) CmdWrite1(0, 0);
  PortOutportb(dataPort_, 0);
  PortOutportb(controlPort_, 0);
  PortOutportb(controlPort_, 4);
  PortOutportb(dataPort_, 2);
  uint8_t a = 2;
  for (int i = 0; i < kSequenceLength; ++i) {
    bool bit = firstSequence_[i] != 0;
    if (alternate_ && i >= DC::kAlternateFirstByte) bit = !bit;
    // The wake-up bit rides in data bit 0 beside the set bit 1. A bit of 1 gives a = 3, which is
    // clocked out as 0x03, 0x83, 0x03, 0x83, 0x03.
    a = (a & ~1) | bit;
    Clock(a, false);
  }
  for (int i = 0; i < kSequenceLength; ++i) {
    a = (a & ~1) | (DC::kSecondWakeUp[i] != 0);
    Clock(a, i == kSequenceLength - 1);
  }
}

int CPortProto::RegisterTest() {
  TheBridge().SetBridgeMode(DC::kBridgeModeSelected);
  // The seed advances with each test so consecutive tests write new values; a seed of 0 starts it
  // at 127, and 255 wraps to 0.
  seed_ = seed_ == 0 ? 127 : static_cast<uint8_t>(seed_ + 1);
  const uint8_t r1 = RawRegisterRead(kPairRegister);
  const uint8_t r2 = RawRegisterRead(kPairRegister);
  uint8_t x = seed_;
  while (x == r1 || x == r2) ++x;
  seed_ = x;
  uint8_t y = x + 1;
  while (y == r1 || y == r2 || y == x) ++y;
  RawRegisterWrite(kPairRegister, x);
  RawRegisterWrite(kPairRegister, y);
  CmdWrite1(0, 0);
  const uint8_t t1 = RawRegisterRead(kPairRegister);
  const uint8_t t2 = RawRegisterRead(kPairRegister);
  RawRegisterWrite(kPairRegister, r1);
  RawRegisterWrite(kPairRegister, r2);
  // In alternate form register 2 reads as a pair, so the two reads must return x and then y. The
  // plain form expects y from both reads, the second write having replaced the first.
  if (alternate_) return t1 != t2 && t1 == x && t2 == y;
  return t1 == y && t2 == y;
}

int CPortProto::Close() {
  // In bridge mode, Close leaves the ports, open_ and the LPT locks alone and only reports whether
  // the base and sequence are accepted. ReleaseBridge is the call that idles and resets the
  // bridge.
  if (IsBridgeMode()) return OpenRefused() ? 0 : 1;
  PortOutportb(controlPort_, 0);
  PortWaits::Spin(10);
  PortOutportb(controlPort_, 4);
  PortWaits::Spin(10);
  if (PortInportb(statusPort_) & kStatusEppTimeout) PortOutportb(statusPort_, 1);
  open_ = 0;
  TheLptLocks().Unlock();
  return 1;
}

int CPortProto::ReleaseBridge() {
  if (!IsBridgeMode() || OpenRefused()) return 0;
  BridgeTransport& bridge = TheBridge();
  bridge.SetBridgeMode(DC::kBridgeModeIdle);
  PortOutportb(controlPort_, 0);
  PortOutportb(controlPort_, 4);
  bridge.BridgeReset();
  open_ = 0;
  return 1;
}

uint8_t CPortProto::RawRegisterRead(uint8_t reg) {
  PortOutportb(eppAddressPort_, reg);
  return PortInportb(eppDataPort_);
}

int CPortProto::RawRegisterWrite(uint8_t reg, uint8_t value) {
  PortOutportb(eppAddressPort_, reg);
  PortOutportb(eppDataPort_, value);
  return 1;
}

uint8_t CPortProto::CmdRead1(uint8_t reg) {
  // In alternate form, registers 2 and 25 share address 2, and two reads in a row return register
  // 2 and then register 25. Both are read, so each access stays a whole pair.
  if (!alternate_ || (reg != kPairRegister && reg != kPairedRegister)) return RawRegisterRead(reg);
  const uint8_t first = RawRegisterRead(kPairRegister);
  const uint8_t second = RawRegisterRead(kPairRegister);
  return reg == kPairRegister ? first : second;
}

int CPortProto::CmdWrite1(uint8_t reg, uint8_t value) {
  if (!alternate_ || (reg != kPairRegister && reg != kPairedRegister)) return RawRegisterWrite(reg, value);
  // Both are read, then both are written back with one replaced: writing 0x02 to register 25 over
  // A, B writes A, 0x02.
  const uint8_t first = RawRegisterRead(kPairRegister);
  const uint8_t second = RawRegisterRead(kPairRegister);
  if (reg == kPairRegister) {
    RawRegisterWrite(kPairRegister, value);
    RawRegisterWrite(kPairRegister, second);
  } else {
    RawRegisterWrite(kPairRegister, first);
    RawRegisterWrite(kPairRegister, value);
  }
  return 1;
}

uint16_t CPortProto::CmdRead2(uint8_t reg) {
  PortOutportb(eppAddressPort_, reg);
  const uint8_t low = PortInportb(eppDataPort_);
  const uint8_t high = PortInportb(eppDataPort_);
  return static_cast<uint16_t>(high * 256 + low);
}

uint8_t CPortProto::Cmd2Read(uint8_t bank, uint8_t reg) {
  PortOutportb(eppAddressPort_, bank);
  PortOutportb(eppDataPort_, reg);
  PortOutportb(controlPort_, kCmd2ReadControl);
  return PortInportb(eppDataPort_);
}

int CPortProto::Cmd2Write(uint8_t bank, uint8_t reg, uint8_t value) {
  PortOutportb(eppAddressPort_, bank);
  PortOutportb(eppDataPort_, reg);
  PortOutportb(eppDataPort_, value);
  return 1;
}

int CPortProto::CmdRead(uint8_t reg, uint8_t* buffer, int length) {
  PortOutportb(eppAddressPort_, reg);
  const int read = PortInportnb(eppDataPort_, length, buffer);
  // The count is 0 when the bridge failure flag is set, even if bytes arrived; CmdWrite makes no
  // such check.
  return TheBridge().Failed() ? 0 : read;
}

int CPortProto::CmdWrite(uint8_t reg, const uint8_t* buffer, int length) {
  PortOutportb(eppAddressPort_, reg);
  return PortOutportnb(eppDataPort_, length, buffer);
}

uint8_t CPortProto::Read1() { return PortInportb(eppDataPort_); }

int CPortProto::Write1(uint8_t value) {
  PortOutportb(eppDataPort_, value);
  return 1;
}

int CPortProto::Read(uint8_t* buffer, int length) { return PortInportnb(eppDataPort_, length, buffer); }

int CPortProto::Write(const uint8_t* buffer, int length) { return PortOutportnb(eppDataPort_, length, buffer); }

CPortProto& ThePortProto() {
  static CPortProto proto;
  return proto;
}
