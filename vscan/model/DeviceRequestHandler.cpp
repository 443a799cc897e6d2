/*
 * Answers a parallel-port scanner driver's requests against the scanner model, per connected user.
 * Handle checks the user and applies injected stall and failure faults. Dispatch then offers the
 * request to Configure, PortRequest, StatusRequest and ScannerRequest in that order until one
 * claims it, and the 32-bit result goes back little-endian in replySize bytes. Each user keeps its
 * own handle settings, switch code and error code, while holder_ names the one user holding the
 * port, with 0 meaning none. Scanner access goes through WithScanner, which wakes the scanner with
 * Select when the caller does not already hold it selected, and deselects it afterwards.
 */
#include "DeviceRequestHandler.h"

#include <algorithm>
#include <thread>

#include "DeviceContract.h"
#include "PipeProtocol.h"

using namespace DeviceContract;

// Little-endian fields of a request record; fields beyond its end read 0.
class DeviceRequestHandler::Record {
 public:
  explicit Record(const std::vector<uint8_t>& bytes) : b_(bytes) {}
  // The top byte is widened to uint32_t before the 24-bit shift, so a set top bit does not shift
  // into the sign of an int.
  uint32_t U32(size_t at) const {
    return at + 4 <= b_.size() ? b_[at] | b_[at + 1] << 8 | b_[at + 2] << 16 | static_cast<uint32_t>(b_[at + 3]) << 24
                               : 0;
  }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  uint16_t U16(size_t at) const { return at + 2 <= b_.size() ? static_cast<uint16_t>(b_[at] | b_[at + 1] << 8) : 0; }
  uint8_t U8(size_t at) const { return at < b_.size() ? b_[at] : 0; }
  size_t Size() const { return b_.size(); }

 private:
  // Refers to the request's bytes, so a Record must not outlive the Request it reads.
  const std::vector<uint8_t>& b_;
};

namespace {

// The bytes of the caller's buffers that came along, one span per buffer of
// the transfer plan that the device reads.
std::vector<std::vector<uint8_t>> InSpans(const DeviceRequestHandler::Request& request) {
  // The plan decides, from the function and its record, which buffers exist and which way each
  // goes; only device-bound buffers use up dataIn.
  const PipeProtocol::Plan plan =
      PipeProtocol::TransferPlan(request.function, request.record.data(), static_cast<uint32_t>(request.record.size()));
  std::vector<std::vector<uint8_t>> spans;
  size_t at = 0;
  for (const PipeProtocol::Buffer& b : plan.buffers) {
    if (!b.toDevice) continue;
    // Spans take consecutive slices of dataIn and come out shorter or empty when it runs short:
    // buffers of 10 and 10 bytes with 15 bytes sent give spans of 10 and 5. The inner min keeps
    // the subtraction from wrapping once at passes the end.
    const size_t n = std::min<size_t>(b.length, request.dataIn.size() - std::min(at, request.dataIn.size()));
    spans.emplace_back(request.dataIn.begin() + static_cast<std::ptrdiff_t>(at),
                       request.dataIn.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  return spans;
}

constexpr int kFrontEndReadControl = 0x34;
constexpr int kKeyRegister = 25;
constexpr uint8_t kVkPositionBit = 0x02;

}  // namespace

DeviceRequestHandler::DeviceRequestHandler(ScannerModel& model) : model_(model) {
  // The default clock is steady-clock milliseconds truncated to 32 bits, and the default sleep
  // blocks the thread; tests replace both through SetClock.
  SetClock(
      [] {
        using namespace std::chrono;
        return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
      },
      [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}

void DeviceRequestHandler::SetClock(Clock clock, Sleep sleep) {
  clock_ = std::move(clock);
  sleep_ = std::move(sleep);
}

int DeviceRequestHandler::Connect() {
  // Ids are never reused while the handler lives, since nextUser_ only grows.
  const int id = nextUser_++;
  users_[id] = User{};
  return id;
}

void DeviceRequestHandler::Disconnect(int user) {
  // A user that leaves while holding the port deselects the scanner and frees the port for others.
  if (holder_ == user) {
    Deselect();
    holder_ = 0;
  }
  users_.erase(user);
}

uint16_t DeviceRequestHandler::ErrorCode(int user) const {
  auto it = users_.find(user);
  return it == users_.end() ? 0 : it->second.error;
}

DeviceRequestHandler::Reply DeviceRequestHandler::Handle(int id, const Request& request) {
  Reply reply;
  auto it = users_.find(id);
  // The result value is 32 bits, so a reply asking for more than 4 bytes is refused, as is a
  // request from an unknown user.
  if (it == users_.end() || request.replySize > 4) {
    reply.ok = false;
    return reply;
  }
  // A stall fires once, because stallMs is cleared before sleeping. It comes before the failure
  // check, so a stalled request can still be failed.
  if (faults_.stallMs > 0 && (faults_.stallFunction == 0 || faults_.stallFunction == request.function)) {
    const int ms = faults_.stallMs;
    faults_.stallMs = 0;
    sleep_(static_cast<uint32_t>(ms));
  }
  if (TakeFault(request.function)) {
    reply.ok = false;
    return reply;
  }
  const Record record(request.record);
  uint32_t value = 0;
  reply.ok = Dispatch(it->second, id, request, record, value, reply.dataOut);
  // Reply data never exceeds what the caller asked to receive.
  if (reply.dataOut.size() > request.dataOutSize) reply.dataOut.resize(request.dataOutSize);
  // Little-endian: value 0x1234 with replySize 2 gives 34 12, and replySize 0 sends no reply
  // bytes.
  for (uint32_t i = 0; i < request.replySize; ++i) reply.reply.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return reply;
}

bool DeviceRequestHandler::TakeFault(uint32_t function) {
  // With failFunction 0, a failure count fails the next requests of any function.
  if (faults_.failures <= 0 || (faults_.failFunction != 0 && faults_.failFunction != function)) return false;
  --faults_.failures;
  return true;
}

bool DeviceRequestHandler::Dispatch(User& user, int id, const Request& request, const Record& r, uint32_t& value,
                                    std::vector<uint8_t>& out) {
  const uint32_t fn = request.function;
  // The first helper to claim the function answers it. A false from ScannerRequest means no helper
  // knows the function, and the request fails.
  if (Configure(user, fn, r, value)) return true;
  if (PortRequest(fn, r, request, value, out)) return true;
  if (StatusRequest(user, id, fn, r, value, out)) return true;
  return ScannerRequest(user, id, request, r, value, out);
}

// Settings of the user's handle and requests the virtual port answers alike.
bool DeviceRequestHandler::Configure(User& user, uint32_t fn, const Record& r, uint32_t& value) {
  switch (fn) {
    case kGetErrCode: value = user.error; return true;
    case kSetTimeOutMS: user.timeoutMs = r.U32(0); return true;
    case kSetBase: user.base = r.U16(0); return true;
    case kSetMode: user.mode = r.I32(0); return true;
    // A mode of -1 reads back as 0xFFFF.
    case kGetMode: value = static_cast<uint16_t>(user.mode); return true;
    case kGetBase: value = user.base; return true;
    case kSetDMAChannel: user.dmaChannel = r.U16(0); return true;
    case kGetDMAChannel: value = user.dmaChannel; return true;
    case kOpenDMA: case kIsDMAOpened: case kCheckECP: case kIsLPTPreempted:
    case kQueryButtonStatus: case kResetButtonStatus:
      value = 0;  // no DMA channel, no ECP port, nobody pre-empts, no key events
      return true;
    case kCloseDMA: case kOpenLPT: case kCloseLPT: case kAcquirePort: case kReleasePort:
    case kSelectBitWrite: case kBeeper: case kEppFourByte:
      value = 1;
      return true;
    case kSetTimeOut: case kOutportECR: case kWakeup8:
      return true;
    case kSetSwitchCode:
      return false;  // needs the buffers: ScannerRequest
    default:
      return false;
  }
}

// Plain port access at the port's own addresses; other addresses read 0xFF.
bool DeviceRequestHandler::PortRequest(uint32_t fn, const Record& r, const Request& request, uint32_t& value,
                                       std::vector<uint8_t>& out) {
  auto offset = [](uint32_t port) {
    // Maps an absolute port address to its offset. Addresses outside the data-to-EPP-data range,
    // other than the ECR, give -1.
    const int o = static_cast<int>(port) - kScannerPortBase;
    return (o >= 0 && o <= kPortEppData) || o == kPortEcr ? o : -1;
  };
  ParallelPort& port = model_.Port();
  switch (fn) {
    case kInportb: {
      const int o = offset(r.U32(0));
      value = o < 0 ? 0xFF : port.Read(o);
      return true;
    }
    case kOutportb: {
      const int o = offset(r.U32(0));
      if (o >= 0) port.Write(o, static_cast<uint8_t>(r.U32(4)));
      value = 1;
      return true;
    }
    case kInportnb: {
      // A negative count is treated as 0, and the block is capped at dataOutSize; bytes read at an
      // unmapped address stay 0xFF.
      const int count = std::max(0, r.I32(4));
      out.assign(static_cast<size_t>(std::min<uint32_t>(count, request.dataOutSize)), 0xFF);
      const int o = offset(r.U32(0));
      if (o >= 0) port.ReadBlock(o, out.data(), static_cast<int>(out.size()));
      value = static_cast<uint32_t>(out.size());
      return true;
    }
    case kOutportnb: {
      const std::vector<std::vector<uint8_t>> in = InSpans(request);
      const int o = offset(r.U32(0));
      // Only the first outgoing span is written, and value reports its length even when the
      // address is unmapped.
      const int n = in.empty() ? 0 : static_cast<int>(in[0].size());
      if (o >= 0 && n > 0) port.WriteBlock(o, in[0].data(), n);
      value = static_cast<uint32_t>(n);
      return true;
    }
    case kSelectBitRead:
      // The masked status bit itself is returned, so 0 is the state that Select takes as a
      // successful wake-up.
      value = port.Read(kPortStatus) & kStatusNotSelected;
      return true;
    default:
      return false;
  }
}

// Requests that look at the scanner's state registers.
bool DeviceRequestHandler::StatusRequest(User& user, int id, uint32_t fn, const Record& r, uint32_t& value,
                                         std::vector<uint8_t>& out) {
  // The caller's chip id is the low 7 bits of record byte 0, compared with the low 7 bits of the
  // id/lamp register.
  const uint8_t chipId = r.U8(0) & 0x7F;
  auto hotAndAt = [&](bool atPosition) {
    const uint8_t id2 = RegRead(reg::kIdLamp);
    // Answers 0 when the id differs or the lamp bit is clear; otherwise 1 at the position and
    // 0xFFFF away from it.
    if ((id2 & 0x7F) != chipId || !(id2 & kLampBit)) return 0u;
    return atPosition ? 1u : 0xFFFFu;
  };
  switch (fn) {
    case kIsScannerOn:
      // When another user holds the port, this answers 0 with a busy error without touching the
      // port.
      if (holder_ != 0 && holder_ != id) {
        user.error = kErrPortBusy;
        value = 0;
        return true;
      }
      // An empty operation: the answer is only whether the scanner can be reached and woken.
      value = WithScanner(user, id, [] {}) ? 1 : 0;
      return true;
    case kIsScannerReady:
      // When WithScanner fails, value stays 0 and the request still succeeds, with the reason left
      // in the user's error code.
      WithScanner(user, id, [&] { value = (RegRead(reg::kIdLamp) & 0x7F) == chipId ? 1 : 0; });
      return true;
    case kIsScannerHot:
      WithScanner(user, id, [&] {
        const uint8_t id2 = RegRead(reg::kIdLamp);
        out.assign(1, id2);
        value = (id2 & 0x7F) == chipId && (id2 & kLampBit) ? 1 : 0;
      });
      return true;
    case kIsScannerHotAndHome:
      WithScanner(user, id, [&] { value = hotAndAt(RegRead(reg::kHomeSize) & 0x80); });
      return true;
    case kIsScannerHotVKHome:
      WithScanner(user, id, [&] { value = hotAndAt(RegRead(kKeyRegister) & kVkPositionBit); });
      return true;
    case kMotorIsVKPos:
      WithScanner(user, id, [&] { value = RegRead(kKeyRegister) & kVkPositionBit; });
      return true;
    case kMotorSetVKPosFlag:
      WithScanner(user, id, [&] {
        const uint8_t v = RegRead(kKeyRegister);
        RegWrite(kKeyRegister, r.U32(0) ? v | kVkPositionBit : v & ~kVkPositionBit);
        value = 1;
      });
      return true;
    case kMotorIsBusy:
      // Waits up to r.U32(0) ms while bit 7 of the fill register stays set, and returns that bit
      // as 0x80 or 0.
      WithScanner(user, id, [&] { value = WaitRegisterBit(reg::kFillHigh, 0x80, true, r.U32(0)); });
      return true;
    case kMotorIsHome:
      // Here the wait lasts while the home bit is clear.
      WithScanner(user, id, [&] { value = WaitRegisterBit(reg::kHomeSize, 0x80, false, r.U32(0)); });
      return true;
    case kIsButtonPushed:
      WithScanner(user, id, [&] {
        if (r.U32(0) != 0) {
          value = RegRead(kKeyRegister);
        } else {
          RegWrite(kKeyRegister, 0xFF);
          RegWrite(kKeyRegister, 0);
          value = 1;
        }
      });
      return true;
    case kIsTQM5302:
      WithScanner(user, id, [&] { value = model_.Port().AlternateAccess() ? 1 : 0; });
      return true;
    default:
      return false;
  }
}

bool DeviceRequestHandler::ScannerRequest(User& user, int id, const Request& request, const Record& r,
                                          uint32_t& value, std::vector<uint8_t>& out) {
  ParallelPort& port = model_.Port();
  switch (request.function) {
    case kSetSwitchCode: {
      // The bytes are copied now: the caller's buffers are not the device's to keep.
      const std::vector<std::vector<uint8_t>> in = InSpans(request);
      // Both sequences are cleared first, so bytes that a short span leaves out read as 0, and
      // only the first 10 bytes of a span are kept.
      user.first.fill(0);
      user.second.fill(0);
      if (in.size() > 0) std::copy_n(in[0].begin(), std::min<size_t>(in[0].size(), 10), user.first.begin());
      if (in.size() > 1) std::copy_n(in[1].begin(), std::min<size_t>(in[1].size(), 10), user.second.begin());
      // Only exactly two spans count as a switch code, and PortAnswers refuses every wake-up until
      // one is set.
      user.haveSwitchCode = in.size() == 2;
      value = 1;
      return true;
    }
    case kOpen:
    case kOpenWithBit3Set:
      value = Open(user, id) ? 1 : 0;
      return true;
    case kClose:
      // A user that does not hold the port gets an error and value 0, though the request still
      // succeeds.
      if (holder_ != id) {
        user.error = kErrNotHeld;
        return true;
      }
      Deselect();
      holder_ = 0;
      value = 1;
      return true;
    case kReleasePortBetweenScans:
      // Unlike kClose, this does nothing and sets no error when the caller does not hold the port.
      if (holder_ == id) {
        Deselect();
        holder_ = 0;
      }
      return true;
    case kAbort:
      model_.Engine().Stop();
      value = 1;
      return true;
    case kRead1:
      WithScanner(user, id, [&] { value = port.Read(kPortEppData); });
      return true;
    case kWrite1:
      WithScanner(user, id, [&] {
        port.Write(kPortEppData, r.U8(0));
        value = 1;
      });
      return true;
    case kRead:
    case kCmdRead: {
      const bool cmd = request.function == kCmdRead;
      WithScanner(user, id, [&] {
        // The read is sized to the caller's whole output buffer and trimmed to what the port
        // delivered.
        out.assign(request.dataOutSize, 0);
        if (cmd) port.Write(kPortEppAddress, r.U8(0));
        value = static_cast<uint32_t>(port.ReadBlock(kPortEppData, out.data(), static_cast<int>(out.size())));
        out.resize(value);
      });
      return true;
    }
    case kWrite:
    case kCmdWrite: {
      const bool cmd = request.function == kCmdWrite;
      const std::vector<std::vector<uint8_t>> in = InSpans(request);
      WithScanner(user, id, [&] {
        if (cmd) port.Write(kPortEppAddress, r.U8(0));
        // With no outgoing span, nothing is written and value stays 0.
        if (!in.empty()) value = static_cast<uint32_t>(port.WriteBlock(kPortEppData, in[0].data(), static_cast<int>(in[0].size())));
      });
      return true;
    }
    case kCmdRead1:
      WithScanner(user, id, [&] { value = RegRead(r.U8(0)); });
      return true;
    case kCmdRead2:
      WithScanner(user, id, [&] {
        port.Write(kPortEppAddress, r.U8(0));
        // Two reads at the same address make one 16-bit value, with the first read as its low
        // byte.
        const uint8_t low = port.Read(kPortEppData);
        value = static_cast<uint32_t>(port.Read(kPortEppData)) << 8 | low;
      });
      return true;
    case kCmdWrite1:
      WithScanner(user, id, [&] {
        RegWrite(r.U8(0), r.U8(4));
        value = 1;
      });
      return true;
    case kCmd2Read:
      WithScanner(user, id, [&] {
        port.Write(kPortEppAddress, r.U8(0));
        port.Write(kPortEppData, r.U8(4));
        // Control is switched for the single read and set back to kControlInit after it, in that
        // order.
        port.Write(kPortControl, kFrontEndReadControl);
        value = port.Read(kPortEppData);
        port.Write(kPortControl, kControlInit);
      });
      return true;
    case kCmd2Write:
      WithScanner(user, id, [&] {
        port.Write(kPortEppAddress, r.U8(0));
        port.Write(kPortEppData, r.U8(4));
        port.Write(kPortEppData, r.U8(8));
        value = 1;
      });
      return true;
    case kCmdReadImg:
    case kReadForImpScan: {
      // The two forms keep the wait at different record offsets; ReadImage does not use it.
      const uint32_t wait = request.function == kCmdReadImg ? r.U16(8) : r.U16(16);
      WithScanner(user, id, [&] {
        out.assign(request.dataOutSize, 0);
        value = static_cast<uint32_t>(ReadImage(out.data(), static_cast<int>(out.size()), wait, user));
        out.resize(value);
      });
      return true;
    }
    case kWaveTest:
    case kWaveTestNS: {
      // Preset so that a scanner that cannot be reached answers 0xFFFF, not 0.
      value = 0xFFFF;
      WithScanner(user, id, [&] { value = WaveTest(request, r, request.function == kWaveTestNS, out); });
      return true;
    }
    case kMotorMoveAuto:
      WithScanner(user, id, [&] {
        // Steps and speed are the low 16 bits read as signed, so 0xFFFF becomes -1.
        MotorMoveAuto(static_cast<int16_t>(r.U32(0)), r.U32(4), static_cast<int16_t>(r.U32(8)), r.U32(12));
        value = 1;
      });
      return true;
    default:
      return false;  // not a request of this device: the call fails
  }
}

bool DeviceRequestHandler::PortAnswers(const User& user) const {
  // All three conditions must hold before Select writes a single byte to the port.
  return user.base == kScannerPortBase && user.mode >= kFirstScannerMode && user.mode <= kLastScannerMode &&
         user.haveSwitchCode;
}

bool DeviceRequestHandler::Open(User& user, int id) {
  if (holder_ != 0 && holder_ != id) {
    user.error = kErrPortBusy;
    return false;
  }
  // A holder whose scanner is still selected is not woken again.
  if (holder_ == id && model_.Port().Selected()) return true;
  if (!Select(user)) {
    user.error = kErrNoScanner;
    return false;
  }
  // The port is held only after a successful wake-up; a failed one leaves holder_ unchanged.
  holder_ = id;
  user.error = kErrNone;
  return true;
}

bool DeviceRequestHandler::WithScanner(User& user, int id, const std::function<void()>& op) {
  if (holder_ != 0 && holder_ != id) {
    user.error = kErrPortBusy;
    return false;
  }
  // own means the caller holds a selected scanner. For anyone else the scanner is selected just
  // for this operation and deselected after it, so no selection lingers.
  const bool own = holder_ == id && model_.Port().Selected();
  if (!own && !Select(user)) {
    user.error = kErrNoScanner;
    return false;
  }
  op();
  if (!own) Deselect();
  return true;
}

// The wake-up as the kernel driver sends it: reset the port, then each bit of
// the first sequence and of the second, clocked twice by data bit 7; first in
// the normal form, then in the alternate one.
bool DeviceRequestHandler::Select(User& user) {
  if (!PortAnswers(user)) return false;
  ParallelPort& port = model_.Port();
  for (bool alternate : {false, true}) {
    port.Write(kPortData, 0);
    port.Write(kPortControl, 0);
    port.Write(kPortControl, kControlInit);
    // Bit 1 stays set while bit 0 carries each sequence bit.
    uint8_t a = 2;
    port.Write(kPortData, a);
    for (int i = 0; i < 20; ++i) {
      const uint8_t byte = i < 10 ? user.first[i] : user.second[i - 10];
      bool bit = byte != 0;
      // Only bytes 7 to 9 of the first sequence are inverted; the second sequence is sent as it
      // is.
      if (alternate && i >= kAlternateFirstByte && i < 10) bit = !bit;
      // Each bit goes into bit 0, then bit 7 is raised and dropped twice: a nonzero byte, with a
      // at 2, writes 03 83 03 83 03.
      a = static_cast<uint8_t>((a & ~1) | (bit ? 1 : 0));
      for (uint8_t v : {a, static_cast<uint8_t>(a | 0x80), static_cast<uint8_t>(a & 0x7F), static_cast<uint8_t>(a | 0x80),
                        static_cast<uint8_t>(a & 0x7F)})
        port.Write(kPortData, v);
    }
    // Success is judged after each form, so the alternate form is sent only when the normal one
    // left the scanner unselected.
    if (!(port.Read(kPortStatus) & kStatusNotSelected)) return true;
  }
  return false;
}

void DeviceRequestHandler::Deselect() {
  model_.Port().Write(kPortControl, 0);
  model_.Port().Write(kPortControl, kControlInit);
}

uint8_t DeviceRequestHandler::RegRead(int reg) {
  // The EPP address stays latched after the access, so plain EPP data reads and writes that follow
  // reach the same register.
  model_.Port().Write(kPortEppAddress, static_cast<uint8_t>(reg));
  return model_.Port().Read(kPortEppData);
}

void DeviceRequestHandler::RegWrite(int reg, uint8_t value) {
  model_.Port().Write(kPortEppAddress, static_cast<uint8_t>(reg));
  model_.Port().Write(kPortEppData, value);
}

// The line buffer fills at once in this scanner, so the wait is met as far as
// the buffer allows; what it holds then is delivered. An empty buffer after
// the scan is a time-out, and so is a read the device let pause.
int DeviceRequestHandler::ReadImage(uint8_t* buffer, int length, uint32_t, User& user) {
  // A pause set by an earlier cut costs exactly one read, which times out with no data.
  if (faults_.paused) {
    faults_.paused = false;
    user.error = kErrTimeOut;
    return 0;
  }
  if (faults_.shortReads > 0) {
    --faults_.shortReads;
    // For example, "short-reads 1 100 pause" cuts the next read to at most 100 bytes and makes the
    // read after it time out.
    length = std::min(length, std::max(0, faults_.shortReadBytes));
    faults_.paused = faults_.pauseAfterCut;
  }
  model_.Port().Write(kPortEppAddress, reg::kImageData);
  const int n = model_.Port().ReadBlock(kPortEppData, buffer, length);
  // A zero-length request returns 0 without an error.
  if (n <= 0 && length > 0) user.error = kErrTimeOut;
  return std::max(0, n);
}

// The wave test as one request: registers, tables, a short scan into the
// image buffer and the stop, as the driver's own register-level form does.
uint32_t DeviceRequestHandler::WaveTest(const Request& request, const Record& r, bool ns, std::vector<uint8_t>& out) {
  // The packed layout is recognised only by a record of exactly 37 bytes, and the NS form is never
  // packed.
  const bool packed = !ns && r.Size() == 37;
  // The n-th argument (1-based) in the numbering of the 9800 form; the NS
  // form has the resolution as its second word, so its words lie one further on.
  auto arg = [&](int n) -> uint32_t {
    if (ns) return n == 1 ? r.U32(0) : r.U32(4 * n);
    // In the packed form, arguments 1 to 6 are words at offsets 0 to 20 and 7 to 12 are single
    // bytes at 24 to 29. Argument 13 is a word at 30, 14 a byte at 34, and any later one a 16-bit
    // field at 35.
    if (!packed || n <= 6) return r.U32(4 * (n - 1));
    if (n <= 12) return r.U8(24 + (n - 7));
    return n == 13 ? r.U32(30) : n == 14 ? r.U8(34) : r.U16(35);
  };
  const int a8 = arg(7) & 0xFF, a9 = arg(8) & 0xFF, a10 = arg(9) & 0xFF, a11 = arg(10) & 0xFF, a13 = arg(12) & 0xFF;
  const uint32_t lineBytes = arg(3), lines = arg(6);
  const std::vector<std::vector<uint8_t>> in = InSpans(request);
  RegWrite(3, static_cast<uint8_t>(a9 | ((a11 >> 2) & 0x0F)));
  RegWrite(5, static_cast<uint8_t>(a8));
  if (in.size() >= 3 && in[2].size() >= 8)
    for (int i = 1; i <= 3; ++i) RegWrite(9 + i, in[2][2 * i]);
  // A nonzero a13 sets bit 7 with a13 - 1 below it, so 3 gives 0x82; 0 writes 0.
  RegWrite(reg::kQuality, static_cast<uint8_t>(a13 ? 0x80 | (a13 - 1) : 0));
  ParallelPort& port = model_.Port();
  // Span 0 goes to the pixel table and span 1 to the line table, each as one block at that
  // address.
  for (size_t t = 0; t < 2 && t < in.size(); ++t) {
    port.Write(kPortEppAddress, static_cast<uint8_t>(t == 0 ? reg::kPixelTable : reg::kLineTable));
    port.WriteBlock(kPortEppData, in[t].data(), static_cast<int>(in[t].size()));
  }
  const uint8_t v = static_cast<uint8_t>(a10 | ((a11 & 3) << 3));
  RegWrite(4, v);
  // Register 4 is written twice; the second write clears bit 5 and sets bit 0.
  RegWrite(4, static_cast<uint8_t>((v & 0xDF) | 1));
  // The product is taken in 64 bits and capped at the caller's buffer: 100 lines of 2000 bytes ask
  // for 200000 bytes, or fewer if dataOutSize is smaller.
  out.assign(std::min<uint64_t>(uint64_t{lines} * lineBytes, request.dataOutSize), 0);
  port.Write(kPortEppAddress, reg::kImageData);
  int done = 0;
  while (done < static_cast<int>(out.size())) {
    const int n = port.ReadBlock(kPortEppData, out.data() + done, static_cast<int>(out.size()) - done);
    // A read that moves nothing ends the loop, so a scan that stops delivering leaves the rest of
    // the buffer zero instead of spinning.
    if (n <= 0) break;
    done += n;
  }
  // The scan is stopped whether or not the buffer filled.
  RegWrite(4, kStartStop);
  RegWrite(4, 0);
  RegWrite(kKeyRegister, RegRead(kKeyRegister) | 1);
  return lineBytes & 0xFFFF;
}

// The motor start as the driver's register-level form writes it.
void DeviceRequestHandler::MotorMoveAuto(int16_t steps, uint32_t flag, int16_t speed, uint32_t code) {
  const int d = steps < 0 ? -steps : steps;
  // Positive steps give 0x10, zero or negative steps give 0x30; a nonzero code adds 1 and a
  // nonzero flag sets 0x08.
  uint8_t c = steps > 0 ? 0x10 : 0x30;
  if (code) c += 1;
  if (flag) c |= 0x08;
  // A negative speed leaves register 9 as it was.
  if (speed >= 0) RegWrite(9, static_cast<uint8_t>(speed));
  RegWrite(5, code ? 1 : 0);
  // Register 5 gets three writes in order: the code bit, the command without 0x10, then the full
  // command. For example, -300 steps with no flag or code write 00, 20, 30, with 2C to register 14
  // and 01 to register 15.
  RegWrite(5, c & ~0x10);
  RegWrite(14, static_cast<uint8_t>(d));
  // The distance is split into its low 8 bits and the next 6, so up to 16383 steps fit and higher
  // bits are dropped.
  RegWrite(15, static_cast<uint8_t>((d >> 8) & 0x3F));
  const uint8_t r16 = RegRead(16);
  // Bit 2 of register 16 is set for zero or forward steps and cleared for backward ones; its other
  // bits are kept.
  RegWrite(16, steps >= 0 ? r16 | 0x04 : r16 & ~0x04);
  RegWrite(5, c);
  // Clears the position bit of the key register that kMotorIsVKPos reports.
  RegWrite(kKeyRegister, RegRead(kKeyRegister) & ~kVkPositionBit);
}

// Polls a register bit until it changes from the state waited on or ms pass;
// returns the bit as last read.
// The time is taken before each read, so the register is always read once
// more after the wait: a server slowed down by a loaded machine answers with
// the motor's state, not with a time-out.
uint32_t DeviceRequestHandler::WaitRegisterBit(int reg, uint8_t bit, bool whileSet, uint32_t ms) {
  const uint32_t start = clock_();
  for (;;) {
    // Unsigned subtraction stays correct across a wrap of the 32-bit clock. With ms 0, the first
    // read is already late and is returned.
    const bool late = clock_() - start >= ms;
    const uint8_t v = RegRead(reg) & bit;
    if ((v != 0) != whileSet || late) return v;
    sleep_(1);
  }
}
