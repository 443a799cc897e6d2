/*
 * Routes every export through one per-process PortLibrary. Attach stores the build's variant and
 * device channel, starts the port monitor with port reads and writes that are themselves device
 * requests, and hooks the image reader's refill to Refill. Each request passes HasDevice first,
 * which also tells the monitor when a device newly answers; then Plain sends it bare, Traffic
 * wraps it in a non-saving bracket, and Guarded, Open and Close refuse it while the port is busy
 * and save or restore the port's data and control bytes around it.
 */
#include "PortLibrary.h"

#include <algorithm>

#include "DeviceContract.h"

using namespace DeviceContract;

PortLibrary& PortLibrary::Instance() {
  static PortLibrary library;
  return library;
}

void PortLibrary::Attach(const PortVariant& variant, std::unique_ptr<DeviceChannel> channel, SharedPortState& shared,
                         SharedBracketOwners& owners, bool timer) {
  variant_ = &variant;
  channel_ = std::move(channel);
  // The starting state, so that a channel that answers at load is not taken for an arrival later.
  answering_ = channel_ && channel_->Ready();
  decoding_ = false;
  PortMonitor::PortIo io{[this](int port) { return PortIn(port); }, [this](int port, int value) { PortOut(port, value); }};
  monitor_ = std::make_unique<PortMonitor>(shared, owners, variant.ringSize, io);
  monitor_->Start(timer);
  reader_.Init([this](uint8_t* address, int length, uint32_t wait) { return Refill(address, length, wait); });
}

void PortLibrary::Detach() {
  if (monitor_) monitor_->Stop();
  monitor_.reset();
  reader_.Release();
  channel_.reset();
}

bool PortLibrary::HasDevice() {
  const bool ready = channel_ && channel_->Ready();
  // An arrival is a change from not answering to answering, such as a pipe server starting between
  // two requests; it makes the monitor probe and sample afresh once.
  const bool arrived = ready && !answering_;
  answering_ = ready;
  if (arrived && monitor_) monitor_->DeviceArrived();
  return ready;
}

bool PortLibrary::Send(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t& reply) {
  if (!HasDevice()) return false;
  uint8_t bytes[4] = {};
  if (!channel_->Call(RequestCode(function), record.Data(), record.Size(), bytes, replySize)) return false;
  // replySize must not exceed 4, the size of bytes; bytes not filled stay zero from the
  // initializer.
  reply = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

// A failed device call leaves the reply field undefined: report a missing device.
uint32_t PortLibrary::Plain(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t noDevice) {
  uint32_t reply = 0;
  return Send(function, record, replySize, reply) ? reply : noDevice;
}

uint32_t PortLibrary::Traffic(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t noDevice) {
  if (!HasDevice()) return noDevice;
  // Mode 0 counts the request in the shared bracket without saving the port bytes.
  monitor_->EnterPortIo(0);
  const uint32_t reply = Plain(function, record, replySize, noDevice);
  monitor_->LeavePortIo(0);
  return reply;
}

uint32_t PortLibrary::Guarded(uint32_t function, const RequestRecord& record, uint32_t replySize, uint32_t busyValue,
                              uint32_t noDevice, bool fresh) {
  if (!HasDevice()) return noDevice;
  if (monitor_->IsPortBusy(fresh)) return busyValue;
  monitor_->EnterPortIo(1);
  const uint32_t reply = Plain(function, record, replySize, noDevice);
  monitor_->LeavePortIo(1);
  return reply;
}

uint32_t PortLibrary::Open(uint32_t function) {
  if (!HasDevice()) return 0;
  if (monitor_->IsPortBusy(false)) return 0;
  monitor_->EnterPortIo(1);
  const uint32_t reply = Plain(function, RequestRecord(), 4, 0);
  // A 0 reply, from a failed open or a missing device, leaves through mode 1 and restores the
  // saved port bytes; a nonzero one keeps the port as the open left it.
  monitor_->LeavePortIo(reply == 0 ? 1 : 0);
  return reply;
}

uint32_t PortLibrary::Close() {
  if (!HasDevice()) return 0;
  if (monitor_->IsPortBusy(false)) return 0;
  monitor_->EnterPortIo(0);
  // Enters without saving but leaves with mode 1, writing back the bytes the last saving bracket
  // stored, or the monitor's initial data 0x00 and control 0x04.
  const uint32_t reply = Plain(kClose, RequestRecord(), 4, 0);
  monitor_->LeavePortIo(1);
  return reply;
}

int PortLibrary::Refill(uint8_t* address, int length, uint32_t wait) {
  int total = 0;
  // Two empty replies in a row end the loop, one with bytes resets the count: length 100 with
  // replies 60, 0, 40 fills all 100, while 60, 0, 0 returns 60.
  for (int empty = 0; total < length && empty < 2;) {
    const int rest = length - total;
    RequestRecord record;
    record.Address(address + total).Dword(static_cast<uint32_t>(rest)).Word(wait);
    // Each chunk is its own traffic bracket, and the no-device result 0 counts as empty.
    const int reply = static_cast<int>(Traffic(kCmdReadImg, record, 4, 0));
    if (reply <= 0) {
      ++empty;
      continue;
    }
    empty = 0;
    total += std::min(reply, rest);  // a reply never counts beyond what was asked
  }
  return total;
}

int PortLibrary::PortIn(int port) {
  RequestRecord record;
  record.Dword(static_cast<uint32_t>(port));
  // Monitor reads go out as plain requests, outside any bracket, so they mark no scanner traffic;
  // without a device they read as -1.
  return static_cast<int>(Plain(kInportb, record, 4, 0xFFFFFFFFu));
}

void PortLibrary::PortOut(int port, int value) {
  RequestRecord record;
  record.Dword(static_cast<uint32_t>(port)).Dword(static_cast<uint32_t>(value));
  Plain(kOutportb, record, 4, 0);
}
