/*
 * Carries device requests to the virtual scanner's server over a named pipe, one blocking exchange
 * at a time. Ready reconnects at most once per kReconnectMs after an attempt, Connect waits
 * through busy pipe instances for up to kBusyWaitMs, and Drop closes a connection that broke
 * mid-exchange so that a later request reconnects. Exchange asks the PipeProtocol plan which
 * record fields name caller buffers, blanks those addresses in the copy it sends, ships the bytes
 * the device reads after the record, and reads the reply and the bytes the device writes back into
 * the caller's memory.
 */
#include "PipeChannel.h"

#include <cstring>
#include <vector>

#include "BufferAddress.h"
#include "DeviceContract.h"
#include "PipeProtocol.h"

namespace {

// A missing or lost server is looked for again at most this often, so that a
// process whose scanner is not plugged in does not knock on every request.
constexpr DWORD kReconnectMs = 500;
// Upper bound for one Connect to keep retrying while every instance is busy, counted from
// lastAttempt_, which Connect sets on entry.
constexpr DWORD kBusyWaitMs = 2000;

// Little-endian 32-bit field: bytes 10 20 30 40 give 0x40302010.
uint32_t U32At(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Loops until all length bytes arrived; a failed read or a read of zero bytes counts as a broken
// pipe and ends with false.
bool ReadExact(HANDLE pipe, void* buffer, uint32_t length) {
  auto* p = static_cast<uint8_t*>(buffer);
  for (DWORD got = 0; length > 0; p += got, length -= got)
    if (!ReadFile(pipe, p, length, &got, nullptr) || got == 0) return false;
  return true;
}

// Same loop for writing: a write that fails or puts no bytes ends with false.
bool WriteAll(HANDLE pipe, const void* buffer, uint32_t length) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  for (DWORD put = 0; length > 0; p += put, length -= put)
    if (!WriteFile(pipe, p, length, &put, nullptr) || put == 0) return false;
  return true;
}

}  // namespace

std::unique_ptr<PipeChannel> PipeChannel::Open(const char* pipePath) {
  std::unique_ptr<PipeChannel> channel(new PipeChannel(pipePath));
  channel->Connect();
  return channel;
}

PipeChannel::~PipeChannel() { Drop(); }

// Every instance can be busy for a moment while the server makes the next
// one: wait for one then, but not when no server listens at all.
bool PipeChannel::Connect() {
  // This stamp both throttles Ready's retries and starts the busy-wait clock below.
  lastAttempt_ = GetTickCount();
  for (;;) {
    pipe_ = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe_ != INVALID_HANDLE_VALUE) return true;
    if (GetLastError() != ERROR_PIPE_BUSY || GetTickCount() - lastAttempt_ > kBusyWaitMs) return false;
    // A failed wait sleeps briefly before the next CreateFileA so that the loop does not spin.
    if (!WaitNamedPipeA(path_.c_str(), 50)) Sleep(5);
  }
}

void PipeChannel::Drop() {
  if (pipe_ != INVALID_HANDLE_VALUE) CloseHandle(pipe_);
  pipe_ = INVALID_HANDLE_VALUE;
}

bool PipeChannel::Ready() {
  // With the last attempt at tick 1000, a call at 1400 reports no device without trying and one at
  // 1500 tries to connect; unsigned subtraction keeps this right across tick wraparound.
  return pipe_ != INVALID_HANDLE_VALUE || (GetTickCount() - lastAttempt_ >= kReconnectMs && Connect());
}

bool PipeChannel::Call(uint32_t code, const uint8_t* record, uint32_t recordSize, uint8_t* reply,
                       uint32_t replySize) {
  if (!Ready()) return false;
  return Exchange(code, record, recordSize, reply, replySize);
}

bool PipeChannel::Exchange(uint32_t code, const uint8_t* record, uint32_t recordSize, uint8_t* reply,
                           uint32_t replySize) {
  using namespace PipeProtocol;
  // Oversized requests are refused before anything is written, so the pipe stream stays in step.
  if (recordSize > kMaxRecord || replySize > kMaxReply) return false;
  const Plan plan = TransferPlan(DeviceContract::FunctionOf(code), record, recordSize);
  if (!plan.valid) return false;
  std::vector<uint8_t> sent(record, record + recordSize);
  std::vector<uint8_t> dataIn;
  uint8_t* out = nullptr;
  uint32_t outLength = 0;
  for (const Buffer& b : plan.buffers) {
    uint8_t* address = BufferAddress::Buffer(U32At(record + b.addressOffset));
    if (!address) return false;  // a length without a buffer
    // The server gets a zero where the address was; the address only means something in this
    // process.
    std::memset(&sent[b.addressOffset], 0, 4);
    if (b.toDevice) {
      // Device-read bytes of all such buffers go out back to back, in plan order, after the
      // record.
      dataIn.insert(dataIn.end(), address, address + b.length);
    } else {
      // The buffer the reply's data-out bytes are read into, at most b.length of them.
      out = address;
      outLength = b.length;
    }
  }
  const RequestHeader header{code, recordSize, replySize, static_cast<uint32_t>(dataIn.size()), outLength};
  ReplyHeader answer{};
  if (!WriteAll(pipe_, &header, sizeof header) || !WriteAll(pipe_, sent.data(), recordSize) ||
      !WriteAll(pipe_, dataIn.data(), header.dataInSize) || !ReadExact(pipe_, &answer, sizeof answer) ||
      answer.replySize > replySize || answer.dataOutSize > outLength) {
    Drop();
    return false;
  }
  // Reply bytes beyond answer.replySize stay zero: replySize 4 with answer.replySize 1 leaves
  // bytes 1 to 3 at 0.
  std::memset(reply, 0, replySize);
  if (!ReadExact(pipe_, reply, answer.replySize) || !ReadExact(pipe_, out, answer.dataOutSize)) {
    Drop();
    return false;
  }
  // A complete exchange with a status other than OK keeps the connection but reports the call as
  // failed.
  return answer.status == kStatusOk;
}
