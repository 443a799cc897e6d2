/*
 * Works out which caller buffers a pipe request moves. TransferPlan reads the length fields that
 * the function code names in the request record, as little-endian words, and passes each one with
 * its record offset and direction to Builder. Builder appends a Buffer or marks the plan invalid.
 * InSize and OutSize then total the planned bytes by direction.
 */
#include "PipeProtocol.h"

#include "DeviceContract.h"

namespace PipeProtocol {

namespace {

using namespace DeviceContract;

// Sign-extends through int32_t, so a length field of FF FF FF FF reads as -1 and moves nothing. A
// field that runs past the record's end reads as 0.
int64_t U32At(const uint8_t* r, uint32_t size, uint32_t at) {
  if (at + 4 > size) return 0;
  return static_cast<int32_t>(r[at] | r[at + 1] << 8 | r[at + 2] << 16 | static_cast<uint32_t>(r[at + 3]) << 24);
}

int64_t U16At(const uint8_t* r, uint32_t size, uint32_t at) {
  if (at + 2 > size) return 0;
  return r[at] | r[at + 1] << 8;
}

class Builder {
 public:
  explicit Builder(Plan& plan) : plan_(plan) {}
  // A length above kMaxTransfer makes the whole plan invalid, while a length of zero or less only
  // leaves that buffer out.
  void Add(uint32_t addressOffset, int64_t length, bool toDevice) {
    if (length > kMaxTransfer) plan_.valid = false;
    if (length <= 0 || length > kMaxTransfer) return;
    plan_.buffers.push_back({addressOffset, static_cast<uint32_t>(length), toDevice});
  }

 private:
  Plan& plan_;
};

// Wave tests: the image buffer (lines x bytes per line), the register-6 and
// register-7 tables and the four exposure words.
void WaveTestPlan(Builder& b, const uint8_t* r, uint32_t size, uint32_t recordOffset, uint32_t tableBytesAt,
                  uint32_t lineBytesAt, uint32_t linesAt) {
  const int64_t lines = U32At(r, size, linesAt);
  const int64_t lineBytes = U32At(r, size, lineBytesAt);
  // The image size is lines times bytes per line, computed in 64 bits: for example 100 x 2400 =
  // 240000 bytes going back to the caller.
  b.Add(0, lines > 0 && lineBytes > 0 ? lines * lineBytes : 0, false);
  b.Add(lineBytesAt + 4, U32At(r, size, tableBytesAt), true);
  // The register tables hold lines + 5 bytes, for example 105 bytes for 100 lines.
  b.Add(lineBytesAt + 8, lines >= 0 ? lines + 5 : 0, true);
  b.Add(recordOffset, 8, true);
}

}  // namespace

uint32_t Plan::InSize() const {
  uint32_t n = 0;
  for (const Buffer& b : buffers) n += b.toDevice ? b.length : 0;
  return n;
}

uint32_t Plan::OutSize() const {
  uint32_t n = 0;
  for (const Buffer& b : buffers) n += b.toDevice ? 0 : b.length;
  return n;
}

Plan TransferPlan(uint32_t function, const uint8_t* r, uint32_t size) {
  Plan plan;
  Builder b(plan);
  switch (function) {
    case kInportnb:
    case kOutportnb:
      b.Add(8, U32At(r, size, 4), function == kOutportnb);
      break;
    case kReadForImpScan:
    case kRead:
    case kCmdReadImg:
      b.Add(0, U32At(r, size, 4), false);
      break;
    case kWrite:
      b.Add(0, U32At(r, size, 4), true);
      break;
    case kCmdRead:
    case kCmdWrite:
      b.Add(4, U32At(r, size, 8), function == kCmdWrite);
      break;
    case kSetSwitchCode:
      b.Add(0, U16At(r, size, 8), true);
      b.Add(4, U16At(r, size, 10), true);
      break;
    case kIsScannerHot:
      b.Add(4, 1, false);
      break;
    case kWaveTest:  // w2 table bytes, w3 line bytes, w4/w5 tables, w6 lines; w13 the words
      // A 58-byte record holds its exposure words at 48, and a record of any other size holds them
      // at 30.
      WaveTestPlan(b, r, size, size == 58 ? 48 : 30, 4, 8, 20);
      break;
    case kWaveTestNS:  // s3 table bytes, s4 line bytes, s5/s6 tables, s7 lines; s14 the words
      WaveTestPlan(b, r, size, 52, 8, 12, 24);
      break;
    default:
      break;
  }
  return plan;
}

}  // namespace PipeProtocol
