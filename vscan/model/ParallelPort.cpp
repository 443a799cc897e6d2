/*
 * Models the PC's side of the port. Data and control writes set line state, and status is computed
 * from selection. EPP address and data cycles reach the register file only while the scanner is
 * selected. Rising clock edges on the data lines feed the wake-up detector, which selects the
 * scanner. A control write with nInit low ends the selection, and so does unplugging.
 */
#include "ParallelPort.h"

#include "DeviceContract.h"

using namespace DeviceContract;

namespace {
// Status lines with nothing pulled low: busy inactive, ack high, paper
// present, select-in; bit 3 is the scanner's "not selected".
constexpr uint8_t kStatusIdle = 0x70;
}  // namespace

ParallelPort::ParallelPort(RegisterFile& registers)
    : registers_(registers), wakeUp_(kSelectSeq9820, kSecondWakeUp) {}

uint8_t ParallelPort::Read(int offset) {
  switch (offset) {
    case kPortData:
      return data_;
    case kPortStatus:
      return Status();
    case kPortControl:
      return control_;
    // Echoes the last address that reached the scanner; unselected, the port floats to 0xFF.
    case kPortEppAddress:
      return selected_ ? address_ : 0xFF;
    case kPortEppData:
      if (!selected_) return 0xFF;
      // A data read also leaves its byte on the data lines, as a write does.
      data_ = registers_.Read(address_);
      return data_;
    default:
      return 0xFF;
  }
}

void ParallelPort::Write(int offset, uint8_t value) {
  switch (offset) {
    case kPortData:
      WriteData(value);
      break;
    case kPortControl:
      WriteControl(value);
      break;
    case kPortEppAddress:
      // The data lines carry the address byte whether or not the scanner listens.
      data_ = value;
      if (selected_) {
        address_ = value;
        registers_.Address(value);
      }
      break;
    case kPortEppData:
      data_ = value;
      if (selected_) registers_.Write(address_, value);
      break;
    default:
      break;
  }
}

int ParallelPort::ReadBlock(int offset, uint8_t* buffer, int length) {
  if (length <= 0) return 0;
  // Only selected EPP data transfers use the register file's block path; anything else is repeated
  // single accesses, each reporting length.
  if (offset != kPortEppData || !selected_) {
    for (int i = 0; i < length; ++i) buffer[i] = Read(offset);
    return length;
  }
  const int n = registers_.ReadBlock(address_, buffer, length);
  // The data lines end holding the last byte read; if nothing was read they keep their value.
  if (n > 0) data_ = buffer[n - 1];
  return n;
}

int ParallelPort::WriteBlock(int offset, const uint8_t* buffer, int length) {
  if (length <= 0) return 0;
  if (offset != kPortEppData || !selected_) {
    for (int i = 0; i < length; ++i) Write(offset, buffer[i]);
    return length;
  }
  // length is at least 1 here, so the last byte exists.
  data_ = buffer[length - 1];
  return registers_.WriteBlock(address_, buffer, length);
}

// Goes straight to data_, bypassing WriteData, so a printer never clocks the wake-up detector.
void ParallelPort::PrinterTouch() { data_ = static_cast<uint8_t>(data_ + 0x5B); }

// Any plug change restarts the wake-up sequence; unplugging also deselects.
void ParallelPort::SetConnected(bool on) {
  connected_ = on;
  if (!on) selected_ = false;
  wakeUp_.Reset();
}

void ParallelPort::WriteData(uint8_t value) {
  // Only a 0-to-1 change of the clock bit counts; data bit 0 is the wake-up bit clocked in.
  const bool rising = !(data_ & kWakeUpClock) && (value & kWakeUpClock);
  data_ = value;
  if (!rising || !connected_) return;
  const WakeUpDetector::Match match = wakeUp_.Clock(value & 1);
  if (match == WakeUpDetector::Match::kNone) return;
  const bool alternate = match == WakeUpDetector::Match::kAlternate;
  // A match of the other kind is ignored and the detector is left as it is.
  if (alternate != answersAlternate_) return;
  selected_ = true;
  alternate_ = alternate;
  // After a match the detector restarts, so a later wake-up must be sent in full.
  wakeUp_.Reset();
}

void ParallelPort::WriteControl(uint8_t value) {
  control_ = value;
  if (!(value & kControlInit)) {
    selected_ = false;
    wakeUp_.Reset();
  }
}

uint8_t ParallelPort::Status() const { return selected_ ? kStatusIdle : kStatusIdle | kStatusNotSelected; }
