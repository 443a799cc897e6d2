/*
 * Stands in for the bridge device in memory. Open hands out counter-based handles for known names.
 * Control decodes each 8-byte record into a recorded call, injects bad statuses, and acts on a
 * small register model: data 0, address 1, control 2, mode 3, status 4. Mode bit 0x10 turns data
 * accesses into EPP cycles on the scanner registers. Outside EPP, rising edges on data bit 7 clock
 * wake-up bits into a scanner state machine that decides selection after 40 pulses. Bulk Read and
 * Write move at most the armed length, trimmed by queued short-transfer limits. ForgetCalls
 * snapshots the mode and address so that RegisterTraffic can replay the record from that point.
 */
#include "FakeBridgeDevice.h"

#include <algorithm>
#include <cstring>

#include "DeviceContract.h"

namespace DC = DeviceContract;

namespace {

constexpr int kWakeUpBits = 40;

void PutWord(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

FakeBridgeDevice::FakeBridgeDevice()
    : names{"\\\\.\\PV8630000", "\\\\.\\PV8630000\\PIPE01", "\\\\.\\PV8630000\\PIPE00"} {}

HANDLE FakeBridgeDevice::Open(const char* name, DWORD) {
  // The name is recorded before the check, so failed attempts also show up in opened.
  opened.push_back(name);
  if (!names.count(name)) return INVALID_HANDLE_VALUE;
  // Values count up from 0x100 and are never reused, so a stale handle never matches a new one.
  HANDLE handle = reinterpret_cast<HANDLE>(next_++);
  handles_.insert(handle);
  ++openHandles;
  return handle;
}

void FakeBridgeDevice::Close(HANDLE handle) {
  if (handles_.erase(handle)) --openHandles;
}

bool FakeBridgeDevice::Control(HANDLE device, DWORD code, uint8_t record[8]) {
  if (!handles_.count(device)) return false;
  // The low word comes from record bytes 0 and 1, the high word from bytes 2 and 3. The 32-bit
  // status goes back in bytes 4 to 7.
  const uint16_t low = static_cast<uint16_t>(record[0] | record[1] << 8);
  const uint16_t high = static_cast<uint16_t>(record[2] | record[3] << 8);
  calls.push_back({code, low, high});
  // An injected failure is still recorded and returns true, but with status 1 and without acting.
  // A badStatusCode of 0 matches every code.
  if (badStatuses > 0 && (badStatusCode == 0 || badStatusCode == code)) {
    --badStatuses;
    PutWord(record + 4, 1);
    return true;
  }
  uint32_t status = 0;
  switch (code) {
    case DC::kBridgeReadRegister: record[0] = ReadBridge(high); break;
    case DC::kBridgeWriteRegister: WriteBridge(high, static_cast<uint8_t>(low)); break;
    case DC::kBridgeArmRead:
    case DC::kBridgeArmWrite:
      // For example, low 0xFFFF and high 0 arm 65535 bytes.
      armedLength_ = low | high << 16;
      armed.push_back(armedLength_);
      break;
    // A reset puts the bridge back in idle mode 0x02, which leaves EPP off.
    case DC::kBridgeReset: mode = 0x02; break;
    case DC::kBridgeLastCount: status = lastCount_; break;
    default: status = 1; break;
  }
  PutWord(record + 4, status);
  return true;
}

bool FakeBridgeDevice::Read(HANDLE pipe, void* buffer, DWORD length, DWORD* moved, bool) {
  if (!handles_.count(pipe)) return false;
  // For example, 300 requested with a queued limit of 120 moves 120. Each queued limit is used up
  // by exactly one transfer.
  DWORD n = std::min<DWORD>({length, armedLength_, static_cast<DWORD>(imageData.size())});
  if (!shortTransfers.empty()) {
    n = std::min<DWORD>(n, shortTransfers.front());
    shortTransfers.pop_front();
  }
  auto* out = static_cast<uint8_t*>(buffer);
  for (DWORD i = 0; i < n; ++i) {
    out[i] = imageData.front();
    imageData.pop_front();
  }
  *moved = lastCount_ = n;
  return true;
}

bool FakeBridgeDevice::Write(HANDLE pipe, const void* buffer, DWORD length, DWORD* moved, bool) {
  if (!handles_.count(pipe)) return false;
  // Writes are limited by the armed length and the queued limits, but not by any data store.
  DWORD n = std::min<DWORD>(length, armedLength_);
  if (!shortTransfers.empty()) {
    n = std::min<DWORD>(n, shortTransfers.front());
    shortTransfers.pop_front();
  }
  const auto* in = static_cast<const uint8_t*>(buffer);
  written.insert(written.end(), in, in + n);
  *moved = lastCount_ = n;
  return true;
}

int FakeBridgeDevice::Paired(int address) {
  // Pairing applies only to a two-register scanner selected by the alternate wake-up, at address
  // 2. Each access flips between registers 2 and 25.
  if (scanner != Scanner::kTwoRegisters || !alternate_ || address != 2) return address;
  const int reg = second_ ? 25 : 2;
  second_ = !second_;
  return reg;
}

uint8_t FakeBridgeDevice::ReadBridge(int reg) {
  const bool epp = mode & 0x10;
  switch (reg) {
    // The & 31 keeps any address inside the 32 registers. Without EPP or selection, a read returns
    // the last data written.
    case 0: return epp && selected_ ? registers[Paired(address_) & 31] : data_;
    case 3: return mode;
    // 0x70 while the scanner is selected, 0x78 otherwise.
    case 4: return selected_ ? 0x70 : 0x78;
    default: return 0;
  }
}

void FakeBridgeDevice::WriteBridge(int reg, uint8_t value) {
  const bool epp = mode & 0x10;
  switch (reg) {
    case 0:
      if (epp) {
        // An EPP write at address 0 restarts the pairing, so the next address-2 access reaches
        // register 2.
        if (address_ == 0) second_ = false;
        if (selected_) registers[Paired(address_) & 31] = value;
      } else {
        // Only a rising edge of bit 7 clocks a bit, taken from bit 0.
        if (!(data_ & 0x80) && (value & 0x80)) ClockBit(value & 1);
        data_ = value;
      }
      break;
    case 1: address_ = value; break;
    case 2:
      // A control value with bit 2 clear deselects the scanner, discards the bits collected so
      // far, and counts as a wake-up.
      if (!(value & 0x04)) {
        selected_ = false;
        bits_.clear();
        ++wakeUps;
      }
      break;
    case 3: mode = value; break;
    default: break;
  }
}

// The wake-up ends after 40 pulses; its form shows in the bits of the first
// sequence's bytes 7 to 9 (pulses 14 to 19).
void FakeBridgeDevice::ClockBit(bool bit) {
  bits_.push_back(bit);
  // Selection is decided only at the 40th pulse. Later pulses change nothing, and a silent scanner
  // never decides.
  if (static_cast<int>(bits_.size()) != kWakeUpBits || scanner == Scanner::kSilent) return;
  // Pulse 14 is the first pulse of bit 7. It differs from bit 7 of the first sequence only in the
  // alternate form, and each scanner kind answers just its own form.
  const bool alternate = bits_[14] != (DC::kSelectSeq9820[7] != 0);
  selected_ = alternate == (scanner == Scanner::kTwoRegisters);
  alternate_ = alternate;
}

std::vector<FakeBridgeDevice::Call> FakeBridgeDevice::CallsOf(uint32_t code) const {
  std::vector<Call> out;
  for (const Call& c : calls) {
    if (c.code == code) out.push_back(c);
  }
  return out;
}

std::vector<uint8_t> FakeBridgeDevice::WritesTo(int bridgeRegister) const {
  std::vector<uint8_t> out;
  for (const Call& c : calls) {
    if (c.code == DC::kBridgeWriteRegister && c.high == bridgeRegister) out.push_back(static_cast<uint8_t>(c.low));
  }
  return out;
}

void FakeBridgeDevice::ForgetCalls() {
  calls.clear();
  armed.clear();
  opened.clear();
  // The snapshot lets RegisterTraffic know whether EPP was on, and which address was set, when the
  // new record began.
  modeAtStart_ = mode;
  addressAtStart_ = address_;
}

std::vector<std::pair<int, int>> FakeBridgeDevice::RegisterTraffic() const {
  std::vector<std::pair<int, int>> out;
  bool epp = modeAtStart_ & 0x10;
  int address = addressAtStart_;
  for (const Call& c : calls) {
    // A reset turns EPP off, as the fake's reset to mode 0x02 does.
    if (c.code == DC::kBridgeReset) epp = false;
    if (c.code == DC::kBridgeWriteRegister) {
      if (c.high == 3) epp = c.low & 0x10;
      if (c.high == 1) address = c.low;
      // Only data accesses in EPP mode count, filed under the last address written. Reads are
      // shown as -1.
      if (c.high == 0 && epp) out.push_back({address, c.low});
    } else if (c.code == DC::kBridgeReadRegister && c.high == 0 && epp) {
      out.push_back({address, -1});
    }
  }
  return out;
}
