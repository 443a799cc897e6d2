/*
 * Serves the bridge's control requests and bulk pipes on top of the model's parallel port and
 * register file. Control decodes an 8-byte record, dispatches on the code and writes a status word
 * into bytes 4 to 7. Register requests go through ReadRegister and WriteRegister, which route
 * registers 0, 1, 2 and 4 to the port and keep 3 and 5 locally. Arming a read or write stores a
 * byte budget that Transfer spends, and Transfer moves data only while register 3 holds the block
 * mode. Fault counters in faults_ are used up one request at a time, and Reset returns the mode,
 * the armed counts and the register pairing to their start.
 */
#include "BridgeFace.h"

#include <algorithm>

#include "DeviceContract.h"

using namespace DeviceContract;

namespace {

constexpr int kModeRegister = 3;
constexpr uint8_t kEppModeBit = 0x10;  // set in the selected (0x12) and block (0x16) modes
constexpr int kPairRegister = 2;       // with alternate access: registers 2 and 25 in turn
constexpr int kPairedRegister = 25;
constexpr uint32_t kBadStatus = 1;

// Stores v little-endian: 1 becomes the bytes 01 00 00 00.
void PutWord(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void BridgeFace::Reset() {
  registers_[kModeRegister] = kBridgeModeIdle;
  armedRead_ = 0;
  armedWrite_ = 0;
  secondOfPair_ = false;
}

// A pending fault is used up only by a matching code, so with badStatusCode set, other requests
// pass untouched and leave the count as it is.
bool BridgeFace::TakeBadStatus(uint32_t code) {
  if (faults_.badStatuses <= 0) return false;
  if (faults_.badStatusCode != 0 && faults_.badStatusCode != code) return false;
  --faults_.badStatuses;
  return true;
}

void BridgeFace::Control(uint32_t code, uint8_t record[8]) {
  // Bytes 0-1 and 2-3 are two little-endian halves. Register requests use high as the register
  // number and low as the value, and arm requests join them into one length, so 00 10 00 00 arms
  // 4096 bytes.
  const uint16_t low = static_cast<uint16_t>(record[0] | record[1] << 8);
  const uint16_t high = static_cast<uint16_t>(record[2] | record[3] << 8);
  const int length = low | high << 16;
  uint32_t status = 0;
  // A faulted request only gets the bad status: nothing is done, and bytes 0 to 3 go back as they
  // came.
  if (TakeBadStatus(code)) {
    PutWord(record + 4, kBadStatus);
    return;
  }
  switch (code) {
    case kBridgeReadRegister:
      // The value read replaces byte 0 of the returned record.
      if (high < kRegisters) record[0] = ReadRegister(high);
      else status = kBadStatus;
      break;
    case kBridgeWriteRegister:
      if (high < kRegisters) WriteRegister(high, static_cast<uint8_t>(low));
      else status = kBadStatus;
      break;
    case kBridgeArmRead:
      armedRead_ = length;
      break;
    case kBridgeArmWrite:
      armedWrite_ = length;
      break;
    case kBridgeReset:
      Reset();
      break;
    case kBridgeLastCount:
      status = lastCount_;
      break;
    default:
      status = kBadStatus;
      break;
  }
  PutWord(record + 4, status);
}

// Bit 0x10 separates the selected and block modes from idle (0x02), whose data register is the
// plain data port.
bool BridgeFace::EppMode() const { return registers_[kModeRegister] & kEppModeBit; }

uint8_t BridgeFace::ReadRegister(int reg) {
  ParallelPort& port = model_.Port();
  switch (reg) {
    case 0: return EppMode() ? EppRead() : port.Read(kPortData);
    case 1: return port.Read(kPortEppAddress);
    case 2: return port.Read(kPortControl);
    case 4: return port.Read(kPortStatus);
    default: return registers_[reg];
  }
}

void BridgeFace::WriteRegister(int reg, uint8_t value) {
  ParallelPort& port = model_.Port();
  switch (reg) {
    case 0:
      if (EppMode()) EppWrite(value);
      else port.Write(kPortData, value);
      break;
    case 1:
      address_ = value;
      port.Write(kPortEppAddress, value);
      break;
    case 2: port.Write(kPortControl, value); break;
    case 4: port.Write(kPortStatus, value); break;
    default: registers_[reg] = value; break;
  }
}

// A scanner selected by the alternate wake-up keeps registers 2 and 25 behind
// the one address 2, reached in turn; a write to register 0 starts the pair over.
int BridgeFace::PairedRegister() {
  // Each call flips the flag, so successive accesses alternate between registers 2, 25, 2, 25.
  const int reg = secondOfPair_ ? kPairedRegister : kPairRegister;
  secondOfPair_ = !secondOfPair_;
  return reg;
}

uint8_t BridgeFace::EppRead() {
  ParallelPort& port = model_.Port();
  // The pairing applies only while the address latched through bridge register 1 is 2; any other
  // address goes to the EPP data port.
  if (port.Selected() && port.AlternateAccess() && address_ == kPairRegister) {
    return model_.Registers().Read(PairedRegister());
  }
  return port.Read(kPortEppData);
}

void BridgeFace::EppWrite(uint8_t value) {
  ParallelPort& port = model_.Port();
  if (port.Selected() && port.AlternateAccess() && address_ == kPairRegister) {
    model_.Registers().Write(PairedRegister(), value);
    return;
  }
  if (address_ == 0) secondOfPair_ = false;
  port.Write(kPortEppData, value);
}

int BridgeFace::Transfer(bool read, uint8_t* in, const uint8_t* out, int length) {
  // Cleared first, so a refused or empty transfer reports 0 through kBridgeLastCount.
  lastCount_ = 0;
  if (registers_[kModeRegister] != kBridgeModeBlock) return 0;
  int& armed = read ? armedRead_ : armedWrite_;
  // The transfer is capped by the armed budget: with 4096 armed, a 1000-byte read moves at most
  // 1000 bytes and leaves 3096 armed.
  int n = std::min(length, armed);
  // A short-read fault is used up only by a read that would move something; with shortBytes 100,
  // that read moves at most 100 bytes.
  if (read && n > 0 && faults_.shortReads > 0) {
    --faults_.shortReads;
    n = std::min(n, faults_.shortBytes);
  }
  if (n <= 0) return 0;
  ParallelPort& port = model_.Port();
  const int moved = read ? port.ReadBlock(kPortEppData, in, n) : port.WriteBlock(kPortEppData, out, n);
  // A negative result from the port counts as nothing moved, so the budget never grows.
  armed -= std::max(moved, 0);
  lastCount_ = static_cast<uint32_t>(std::max(moved, 0));
  return static_cast<int>(lastCount_);
}

int BridgeFace::BulkRead(uint8_t* buffer, int length) { return Transfer(true, buffer, nullptr, length); }

int BridgeFace::BulkWrite(const uint8_t* buffer, int length) { return Transfer(false, nullptr, buffer, length); }
