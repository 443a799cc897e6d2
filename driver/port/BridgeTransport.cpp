/*
 * Carries parallel-port register accesses and block transfers to the USB bridge as control
 * requests and pipe transfers through a BridgeDeviceIo. Request and PipeTransfer each open the
 * device and both pipes, make one call and close them again, so no handle is held between
 * operations. What carries over is failure_, lastMode_, win95_ and the retry counters.
 * ControlRequest retries a failed request with a bridge reset between attempts, and
 * BridgeBulkTransfer brackets its chunks with block mode and selected mode.
 */
#include "BridgeTransport.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "DeviceContract.h"
#include "Win32BridgeDeviceIo.h"

namespace DC = DeviceContract;

namespace {

// Bridge register behind each parallel-port offset: data, status, control,
// EPP address, EPP data, the bridge's mode register, and one more.
constexpr uint16_t kBridgeRegister[BridgeTransport::kPortOffsets] = {0, 4, 2, 1, 0, 3, 5};
constexpr uint16_t kModeRegister = 3;
constexpr int kControlAttempts = 3;
constexpr int kResetAttempts = 2;
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShare95 = 0x40000000 | kShare;

// Little-endian: bytes 01 02 00 00 give 0x0201. The top byte is widened before the shift by 24, so
// a value of 0x80 or more cannot shift into an int's sign.
uint32_t GetWord(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool IsWindows95System() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMajorVersion == 4 &&
         info.dwMinorVersion == 0;
}

}  // namespace

bool BridgeTransport::OpenBridgeDevice() {
  if (open_) return true;
  const DWORD share = win95_ ? kShare95 : kShare;
  std::string name = DC::kBridgeDeviceName;
  // The name's last character becomes each digit 0 to 9 in turn, and the first name that opens is
  // kept.
  for (char digit = '0'; digit <= '9'; ++digit) {
    name.back() = digit;
    device_ = io_->Open(name.c_str(), share);
    if (device_ != INVALID_HANDLE_VALUE) break;
  }
  if (device_ == INVALID_HANDLE_VALUE) return false;
  const std::string pipe = name + (win95_ ? "\\0\\0\\0\\" : "\\PIPE0");
  readPipe_ = io_->Open((pipe + "1").c_str(), share);
  // The write pipe is tried only after the read pipe opened. Otherwise writePipe_ is still
  // INVALID_HANDLE_VALUE from the last close, so the one check below catches either pipe failing.
  if (readPipe_ != INVALID_HANDLE_VALUE) writePipe_ = io_->Open((pipe + "0").c_str(), share);
  if (writePipe_ == INVALID_HANDLE_VALUE) {
    failure_ = true;
    CloseBridgeDevice();
    return false;
  }
  open_ = true;
  return true;
}

void BridgeTransport::CloseBridgeDevice() {
  for (HANDLE* handle : {&readPipe_, &writePipe_, &device_}) {
    if (*handle != INVALID_HANDLE_VALUE) io_->Close(*handle);
    *handle = INVALID_HANDLE_VALUE;
  }
  open_ = false;
}

// low fills record bytes 0-1 and high fills bytes 2-3: low 0x1234 and high 0x0003 give 34 12 03
// 00. Bytes 4-7 of the reply are the status word. A failed call gives status 1, and a device that
// will not open gives opened false with status 1.
BridgeTransport::Reply BridgeTransport::Request(uint32_t code, uint16_t low, uint16_t high) {
  Reply reply;
  if (!OpenBridgeDevice()) return reply;
  reply.opened = true;
  uint8_t* r = reply.record;
  r[0] = static_cast<uint8_t>(low);
  r[1] = static_cast<uint8_t>(low >> 8);
  r[2] = static_cast<uint8_t>(high);
  r[3] = static_cast<uint8_t>(high >> 8);
  const bool called = io_->Control(device_, code, r);
  CloseBridgeDevice();
  reply.status = called ? GetWord(r + 4) : 1;
  return reply;
}

// A failed request is retried after a bridge reset; the restoring form first
// puts the bridge mode back. The failure flag is set only when every attempt
// failed: a request that succeeded on retry lost nothing.
uint8_t BridgeTransport::ControlRequest(uint32_t code, uint16_t low, uint16_t high, bool restoring) {
  uint8_t byte = 0;
  for (int attempt = 0; attempt < kControlAttempts; ++attempt) {
    const Reply reply = Request(code, low, high);
    if (!reply.opened) return 0;
    byte = reply.record[0];
    if (reply.status == 0) return byte;
    ++retries_[kControlRetry];
    Repair(restoring);
  }
  failure_ = true;
  return byte;
}

// The reset (and the mode put back) between two attempts. Their own failures
// are not the operation's: its last attempt alone decides the failure flag.
void BridgeTransport::Repair(bool restoring) {
  const bool failed = failure_;
  BridgeReset();
  if (restoring) RestoreMode();
  failure_ = failed;
}

bool BridgeTransport::BridgeReset() {
  for (int attempt = 0; attempt < kResetAttempts; ++attempt) {
    const Reply reply = Request(DC::kBridgeReset, 0, 0);
    if (!reply.opened) return false;
    if (reply.status == 0) return true;
    ++retries_[kResetRetry];
  }
  failure_ = true;
  return false;
}

uint32_t BridgeTransport::CountRequest() {
  const Reply reply = Request(DC::kBridgeLastCount, 0, 0);
  return reply.opened ? GetWord(reply.record + 4) : 0;
}

uint8_t BridgeTransport::BridgeReadPort(int offset) {
  if (offset < 0 || offset >= kPortOffsets) return 0;
  return ControlRequest(DC::kBridgeReadRegister, 0, kBridgeRegister[offset], true);
}

void BridgeTransport::BridgeWritePort(int offset, uint8_t value) {
  if (offset < 0 || offset >= kPortOffsets) return;
  const uint16_t reg = kBridgeRegister[offset];
  // Writes into the mode register use the non-restoring form, as WriteModeRegister does, so a
  // repair between attempts never runs RestoreMode inside a mode write.
  ControlRequest(DC::kBridgeWriteRegister, value, reg, reg != kModeRegister);
}

void BridgeTransport::WriteModeRegister(uint8_t value) {
  ControlRequest(DC::kBridgeWriteRegister, value, kModeRegister, false);
}

void BridgeTransport::RestoreMode() {
  switch (lastMode_) {
    case Mode::kIdle: WriteModeRegister(DC::kBridgeModeIdle); break;
    case Mode::kSelected: WriteModeRegister(DC::kBridgeModeSelected); break;
    case Mode::kBlock: WriteModeRegister(DC::kBridgeModeBlock); break;
  }
}

void BridgeTransport::SetBridgeMode(uint8_t mode) {
  WriteModeRegister(mode);
  // Any value but the selected one, block mode's included, is remembered as idle; only
  // BridgeBulkTransfer records block mode.
  lastMode_ = mode == DC::kBridgeModeSelected ? Mode::kSelected : Mode::kIdle;
}

bool BridgeTransport::OpenCheck() {
  // Set before the first open, since the share flags and pipe names depend on it; the open is only
  // a presence test.
  win95_ = IsWindows95System();
  if (!OpenBridgeDevice()) return false;
  CloseBridgeDevice();
  BridgeReset();
  SetBridgeMode(DC::kBridgeModeIdle);
  return true;
}

void BridgeTransport::Arm(bool read, int length) {
  // The 32-bit length goes as two halves: 0x12345 is sent as low 0x2345 and high 0x0001.
  ControlRequest(read ? DC::kBridgeArmRead : DC::kBridgeArmWrite, static_cast<uint16_t>(length),
                 static_cast<uint16_t>(length >> 16), true);
}

DWORD BridgeTransport::PipeTransfer(bool read, uint8_t* buffer, DWORD length) {
  if (!OpenBridgeDevice()) return 0;
  DWORD moved = 0;
  const bool done = read ? io_->Read(readPipe_, buffer, length, &moved, win95_)
                         : io_->Write(writePipe_, buffer, length, &moved, win95_);
  CloseBridgeDevice();
  return done ? std::min(moved, length) : 0;
}

// One chunk; a short one is recovered once: the bytes both the pipe and the
// bridge's count agree on stay, the bridge is reset back into block mode and
// the rest is armed and moved again.
bool BridgeTransport::TransferChunk(bool read, uint8_t* buffer, int length) {
  Arm(read, length);
  const DWORD moved = PipeTransfer(read, buffer, length);
  if (moved == static_cast<DWORD>(length)) return true;
  ++retries_[kTransferRetry];
  // The bytes kept are those both counts confirm. If the pipe reports 1000 and the bridge 900,
  // then 900 are kept and length - 900 are moved again from buffer + 900.
  const DWORD kept = std::min<DWORD>(moved, CountRequest());
  Repair(true);
  const int rest = length - static_cast<int>(kept);
  Arm(read, rest);
  if (PipeTransfer(read, buffer + kept, rest) == static_cast<DWORD>(rest)) return true;
  failure_ = true;
  return false;
}

bool BridgeTransport::BridgeBulkTransfer(bool read, int length, uint8_t* buffer) {
  if (!OpenBridgeDevice()) return false;
  CloseBridgeDevice();
  WriteModeRegister(DC::kBridgeModeBlock);
  lastMode_ = Mode::kBlock;
  bool whole = true;
  // done is 64-bit, so adding kMaxChunk cannot overflow. A length of 150000 moves 65535, 65535 and
  // 18930 bytes. The first failing chunk ends the loop, and a length of 0 moves nothing and
  // returns true.
  for (int64_t done = 0; done < length && whole; done += kMaxChunk) {
    whole = TransferChunk(read, buffer + done, static_cast<int>(std::min<int64_t>(kMaxChunk, length - done)));
  }
  WriteModeRegister(DC::kBridgeModeSelected);
  lastMode_ = Mode::kSelected;
  return whole;
}

BridgeTransport& TheBridge() {
  static Win32BridgeDeviceIo io;
  static BridgeTransport bridge(&io);
  return bridge;
}
