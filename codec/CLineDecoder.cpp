/*
 * Decodes the scanner's compressed line stream into 8-bit pixels, or in raw mode hands reads
 * straight to the refill callback. Init allocates the input area and a one-line leftover area.
 * Begin fixes width, resolution and quality for a stream. Each Read first serves leftover bytes,
 * then DecodeBlock decodes whole lines. A line is split into at most two segments, each an 8-bit
 * first sample, a mode bit and then signed raw bytes or variable-length codes, and
 * ReconstructSegments turns those residuals into pixels. A corrupt code or sum stops decoding
 * until the next Begin.
 */
#include "CLineDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Bytes asked of the refill per delivery: this one at 300 dpi, the next at 600 dpi; any other
// resolution keeps the size set before.
constexpr int kRefill300 = 0x8000;
constexpr int kRefill600 = 0x10000;
// Samples in a line's first segment, capped by the width in Begin; the rest of the line forms the
// second segment.
constexpr int kSegment300 = 1325;
constexpr int kSegmentOther = 2600;
// The longest code is a 0 bit, the sign, seven zeros and eight magnitude bits: 17 bits.
constexpr int kMaxCodeBits = 2 * CodeTable::kMaxZeros + 3;

}  // namespace

CLineDecoder::CLineDecoder() = default;

CLineDecoder::~CLineDecoder() { Release(); }

bool CLineDecoder::Init(RefillFn refill) {
  Release();
  BuildTables();
  refillSize_ = kRefill300;
  const size_t size = kInputAreaSize + kLeftoverSize;
  block_.reset(new (std::nothrow) uint8_t[size]());
  if (!block_) {
    error_ = kNotInitialised;
    return false;
  }
  // The leftover line sits just after the input area in the same block; the reader is attached
  // with kInputAreaSize only, so deliveries never write into it.
  leftover_ = block_.get() + kInputAreaSize;
  refill_ = refill;
  reader_.Attach(block_.get(), kInputAreaSize, std::move(refill));
  reader_.Reset(refillSize_);
  error_ = kNoError;
  return true;
}

void CLineDecoder::Release() {
  reader_.Attach(nullptr, 0, nullptr);
  block_.reset();
  leftover_ = nullptr;
  leftoverCount_ = 0;
  configured_ = false;
  on_ = 0;
  error_ = kNotInitialised;
}

void CLineDecoder::BuildTables() {
  tables_.Build();
  codes_.Build();
}

int CLineDecoder::Begin(int on, int width, int dpi, int quality) {
  on_ = on;
  // Raw mode needs no parameters, so width, resolution and quality go unchecked.
  if (!on) return 1;
  const bool qualityKnown = (quality >= 0 && quality < LineTables::kQualityLevels) || quality == kPixelCopyQuality;
  // Cleared before the checks, so after a refused Begin decoding reads fail with kBadParameters
  // instead of reusing the previous stream's settings.
  configured_ = false;
  if (!IsReady()) {
    error_ = kNotInitialised;
    return 0;
  }
  if (width < 1 || width > kMaxWidth || !qualityKnown) {
    error_ = kBadParameters;
    return 0;
  }
  width_ = width;
  pixelCopy_ = quality == kPixelCopyQuality;
  quality_ = pixelCopy_ ? 0 : quality;
  // For example, width 2000 at 300 dpi gives segments of 1325 and 675, while 1000 at 600 dpi stays
  // a single segment.
  segment_ = std::min(dpi == 300 ? kSegment300 : kSegmentOther, width);
  InitReader(dpi);
  // Leftover bytes and sticky corruption belong to the previous stream.
  leftoverCount_ = 0;
  corrupt_ = false;
  configured_ = true;
  error_ = kNoError;
  return 1;
}

int CLineDecoder::Read(uint8_t* buffer, int length, uint32_t wait) {
  if (!IsReady()) {
    error_ = kNotInitialised;
    return 0;
  }
  return on_ ? ReadDecoded(buffer, length, wait) : ReadRaw(buffer, length, wait);
}

int CLineDecoder::ReadRaw(uint8_t* buffer, int length, uint32_t wait) {
  if (!refill_ || length <= 0) return 0;
  return refill_(buffer, length, wait);
}

int CLineDecoder::ReadDecoded(uint8_t* buffer, int length, uint32_t wait) {
  if (!IsReady() || !configured_) {
    error_ = IsReady() ? kBadParameters : kNotInitialised;
    return 0;
  }
  // A kStreamEnded left by an earlier short read is cleared, so a read after more input has
  // arrived reports success; kCorruptStream stays.
  if (!corrupt_) error_ = kNoError;
  if (length <= 0) return 0;
  int wanted = length;
  // Example: with 300 leftover bytes and length 1000, the 300 are copied and DecodeBlock is asked
  // for 700.
  if (leftoverCount_ > 0) {
    const int n = leftoverCount_;
    if (n >= length) {
      std::memcpy(buffer, leftover_, static_cast<size_t>(length));
      std::memmove(leftover_, leftover_ + length, static_cast<size_t>(n - length));
      leftoverCount_ -= length;
      return length;
    }
    std::memcpy(buffer, leftover_, static_cast<size_t>(n));
    leftoverCount_ = 0;
    buffer += n;
    wanted -= n;
  }
  // DecodeBlock returns fewer bytes than wanted when the input ends or is corrupt, or more when
  // the tail of its last line went into the leftover area.
  const int64_t produced = DecodeBlock(buffer, wanted, wait);
  if (produced > wanted) {
    leftoverCount_ = static_cast<int>(produced - wanted);
    return length;
  }
  leftoverCount_ = 0;
  // Short read: the leftover bytes copied plus the whole lines decoded, e.g. 300 + 0 when the
  // input ran dry at once.
  return length - wanted + static_cast<int>(produced);
}

void CLineDecoder::InitReader(int dpi) { ResetBits(dpi); }

void CLineDecoder::ResetBits(int dpi) {
  if (dpi == 300) refillSize_ = kRefill300;
  if (dpi == 600) refillSize_ = kRefill600;
  reader_.Reset(refillSize_);
}

uint32_t CLineDecoder::GetBits(int n) {
  if (n < 0 || n > 32) return kExhausted;
  return reader_.GetBits(n);
}

int64_t CLineDecoder::DecodeBlock(uint8_t* destination, int length, uint32_t wait) {
  if (length <= 0 || !configured_ || corrupt_) {
    if (corrupt_) error_ = kCorruptStream;
    return 0;
  }
  reader_.SetWait(wait);
  int64_t produced = 0;
  while (produced < length) {
    const int64_t room = length - produced;
    // A line that would run past the caller's buffer is decoded into line_ and split. Example:
    // length 4000, width 3000: the first line goes straight out, the second is split into 1000
    // bytes out and 2000 leftover, and produced becomes 6000, which ends the loop.
    uint8_t* target = room >= width_ ? destination + produced : line_.data();
    const Status status = DecodeLine(target);
    if (status != kOk) {
      error_ = status == kCorrupt ? kCorruptStream : kStreamEnded;
      // Only kCorrupt makes the stop sticky; after kEnded the same line is tried again on the next
      // read.
      corrupt_ = status == kCorrupt;
      break;
    }
    if (target == line_.data()) {
      std::memcpy(destination + produced, line_.data(), static_cast<size_t>(room));
      std::memcpy(leftover_, line_.data() + room, static_cast<size_t>(width_ - room));
    }
    produced += width_;
  }
  return produced;
}

// A line interrupted by the end of the input is given back whole: the reader
// returns to its start, so a later read that receives more input decodes it.
CLineDecoder::Status CLineDecoder::DecodeLine(uint8_t* out) {
  // When the reader compacts its input area it keeps the bytes from this mark on, so the rewind
  // below stays possible.
  reader_.Mark();
  Status status = DecodeSegment(samples_.data(), segment_);
  // The second segment's samples follow the first's in samples_, so Reconstruct sees the line in
  // one piece.
  if (status == kOk && segment_ < width_) status = DecodeSegment(samples_.data() + segment_, width_ - segment_);
  if (status == kOk && !Reconstruct(out)) status = kCorrupt;
  if (status == kEnded) reader_.Rewind();
  return status;
}

CLineDecoder::Status CLineDecoder::DecodeSegment(int16_t* values, int count) {
  const uint32_t first = reader_.GetBits(8);
  if (first == kExhausted) return kEnded;
  values[0] = static_cast<int16_t>(first);
  // A one-sample segment has no mode bit.
  if (count == 1) return kOk;
  const uint32_t coded = reader_.GetBits(1);
  if (coded == kExhausted) return kEnded;
  // Mode bit 1 selects codes, 0 selects raw signed bytes.
  return coded ? DecodeCoded(values + 1, count - 1) : DecodeRaw(values + 1, count - 1);
}

CLineDecoder::Status CLineDecoder::DecodeCoded(int16_t* values, int count) {
  int16_t* out = values;
  int16_t* const end = values + count;
  // An entry emits at most nine values (one per window bit) but copies all twelve slots. With ten
  // or more values due, out never passes end, and the extra stores land on slots decoded later or
  // in the slack at the end of samples_.
  while (end - out >= kMinTableValues) {
    const Status status = RunEntries(out, end);
    if (status != kOk) return status;
  }
  // The final values, fewer than ten, are decoded one code at a time.
  for (; out < end; ++out) {
    const Status status = DecodeOneCode(out);
    if (status != kOk) return status;
  }
  return kOk;
}

// The table path with the reader's position in registers. It stops with
// fewer than 10 values left; where the input runs low it takes one step
// through RunEntry, which refills.
CLineDecoder::Status CLineDecoder::RunEntries(int16_t*& out, int16_t* end) {
  BitReader::Cursor cursor = reader_.Save();
  // Top(17) puts a whole longest code in the accumulator, so an escape's magnitude needs no
  // further check for input.
  while (end - out >= kMinTableValues && cursor.Top(kMaxCodeBits)) {
    // acc >> 50 leaves the 9-bit window followed by 5 more bits; AtOffset masks those off, which
    // leaves the byte offset of the 32-byte entry.
    const CodeEntry& entry = codes_.AtOffset(cursor.acc >> (64 - CodeTable::kWindowBits - CodeTable::kEntryShift));
    if (entry.count) {
      std::memcpy(out, entry.values, sizeof entry.values);
      out += entry.count;
      cursor.Skip(entry.bits);
      continue;
    }
    cursor.Skip(entry.bits);
    // The magnitude is the next zeros + 1 bits, and its top bit is the 1 that ended the zero run.
    const int magnitude = static_cast<int>(cursor.acc >> (63 - entry.zeros));
    cursor.Skip(entry.zeros + 1);
    *out++ = static_cast<int16_t>(entry.negative ? -magnitude : magnitude);
    // A leading 0 means the zero run went past the seven the table caps it at. The value has
    // already been stored.
    if (!(magnitude >> entry.zeros)) {
      reader_.Restore(cursor);
      return kCorrupt;
    }
  }
  reader_.Restore(cursor);
  // If the loop stopped with ten or more values still due, fewer than eight bytes remained before
  // the received end; RunEntry takes one step, which may refill.
  return end - out >= kMinTableValues ? RunEntry(out) : kOk;
}

CLineDecoder::Status CLineDecoder::RunEntry(int16_t*& out) {
  // With ten or more values due, a complete stream still holds at least ten bits, since every code
  // has at least one, so a shortfall means the input ended.
  if (reader_.Fill(CodeTable::kWindowBits) < CodeTable::kWindowBits) return kEnded;
  const CodeEntry& entry = codes_[static_cast<uint32_t>(reader_.Peek() >> (64 - CodeTable::kWindowBits))];
  reader_.Skip(entry.bits);
  if (entry.count) {
    std::memcpy(out, entry.values, sizeof entry.values);
    out += entry.count;
    return kOk;
  }
  const uint32_t magnitude = reader_.GetBits(entry.zeros + 1);
  if (magnitude == kExhausted) return kEnded;
  *out++ = static_cast<int16_t>(entry.negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude));
  // Eight magnitude bits starting with 0 mean more than seven zeros.
  return magnitude >> entry.zeros ? kOk : kCorrupt;
}

CLineDecoder::Status CLineDecoder::DecodeOneCode(int16_t* value) {
  const int available = reader_.Fill(kMaxCodeBits);
  if (available < 1) return kEnded;
  const uint64_t bits = reader_.Peek();
  // A leading 1 is the value 0 and takes one bit.
  if (bits >> 63) {
    *value = 0;
    reader_.Skip(1);
    return kOk;
  }
  // Bit 62 is the sign; dropping the two leading bits puts the zero run at the top.
  const uint64_t rest = bits << 2;
  const int zeros = std::min(rest ? __builtin_clzll(rest) : 64, CodeTable::kMaxZeros);
  // Example: the 13-bit code 0 0 00000 101000 has zeros 5 and magnitude 101000 = 40, giving +40.
  const int length = 2 * zeros + 3;
  // The refill ran dry inside the code; DecodeLine rewinds the line.
  if (length > available) return kEnded;
  const int magnitude = static_cast<int>(rest << zeros >> (63 - zeros));
  *value = static_cast<int16_t>((bits >> 62) & 1 ? -magnitude : magnitude);
  reader_.Skip(length);
  return magnitude >> zeros ? kOk : kCorrupt;
}

CLineDecoder::Status CLineDecoder::DecodeRaw(int16_t* values, int count) {
  for (int i = 0; i < count;) {
    // At most seven bytes per pass: Fill may gather up to 64 bits, and skipping 64 would shift by
    // the full register width.
    const int bytes = std::min(reader_.Fill(56) / 8, count - i);
    if (bytes == 0) return kEnded;
    uint64_t bits = reader_.Peek();
    // Each raw value is a signed byte, e.g. 0xFB gives -5.
    for (int k = 0; k < bytes; ++k, bits <<= 8) values[i++] = static_cast<int8_t>(bits >> 56);
    reader_.Skip(8 * bytes);
  }
  return kOk;
}

int CLineDecoder::RunCodeEntry(int16_t* values) {
  int16_t* out = values;
  const Status status = RunEntry(out);
  return status == kEnded ? 0 : status == kCorrupt ? -1 : static_cast<int>(out - values);
}

int CLineDecoder::DecodeCode(int16_t* value) {
  const Status status = DecodeOneCode(value);
  return status == kEnded ? 0 : status == kCorrupt ? -1 : 1;
}

bool CLineDecoder::Reconstruct(uint8_t* out) {
  if (pixelCopy_) {
    // Pixel copy keeps the low byte of each sample, first samples included, e.g. -1 becomes 255.
    for (int i = 0; i < width_; ++i) out[i] = static_cast<uint8_t>(samples_[i]);
    return true;
  }
  const int16_t* values = samples_.data();
  const int second = width_ - segment_;
  // Quality 0 is the lossless case.
  return quality_ == 0 ? ReconstructSegments<true>(values, segment_, values + segment_, second, out)
                       : ReconstructSegments<false>(values, segment_, values + segment_, second, out);
}

namespace {

// History of one segment: a the last sample, b the one before, c the one
// before that; samples before the segment count as its first.
struct History {
  explicit History(int first) : a(first), b(first), c(first) {}
  void Push(int x) {
    c = b;
    b = a;
    a = x;
  }
  int a, b, c;
};

}  // namespace

// Both segments of a line are reconstructed side by side: each sample waits
// for the one before it, so two independent histories keep the processor busy.
// Lossless sums are taken modulo 256, which is what clamp row 0 holds; lossy
// sums beyond the row are reported (and masked into it, so it is never left).
template <bool kLossless>
bool CLineDecoder::ReconstructSegments(const int16_t* first, int firstCount, const int16_t* second, int secondCount,
                                    uint8_t* out) const {
  const int32_t* predictor = tables_.Predictor();
  const int32_t* residualMap = tables_.ResidualMap(quality_);
  const uint8_t* clampRow = tables_.ClampRow(quality_) + LineTables::kSumMin;
  uint8_t* out2 = out + firstCount;
  unsigned outside = 0;
  auto step = [&](History& h, int16_t value) {
    // The prediction is a plus the edge correction for c - b, clamped to 0 ... 255; history holds
    // pixels, so c - b stays in -255 ... 255. Example: a 80, b 40, c 0 gives t = -40, correction
    // -6, prediction 74.
    const int pred = std::clamp(h.a + predictor[h.c - h.b], 0, 255);
    int x;
    if (kLossless) {
      // Lossless sums wrap: prediction 0 plus residual -1 gives 255.
      x = (pred + static_cast<int8_t>(value)) & 0xFF;
    } else {
      // The sum is offset by 128 into the 512-entry row; a sum below -128 wraps the unsigned index
      // high, so index >> 9 is non-zero for any sum outside -128 ... 383.
      const unsigned index = static_cast<unsigned>(pred + residualMap[static_cast<int8_t>(value)] - LineTables::kSumMin);
      outside |= index >> 9;
      x = clampRow[index & 511];
    }
    h.Push(x);
    return static_cast<uint8_t>(x);
  };
  // Each history starts from its own segment's first sample, so the second segment never depends
  // on how the first ends.
  History h1(static_cast<uint8_t>(first[0]));
  out[0] = static_cast<uint8_t>(h1.a);
  if (secondCount <= 0) {
    for (int i = 1; i < firstCount; ++i) out[i] = step(h1, first[i]);
    return outside == 0;
  }
  History h2(static_cast<uint8_t>(second[0]));
  out2[0] = static_cast<uint8_t>(h2.a);
  const int common = std::min(firstCount, secondCount);
  // The two segments are stepped in turn for as long as both have samples; the loops below finish
  // the longer one.
  for (int i = 1; i < common; ++i) {
    out[i] = step(h1, first[i]);
    out2[i] = step(h2, second[i]);
  }
  for (int i = common; i < firstCount; ++i) out[i] = step(h1, first[i]);
  for (int i = common; i < secondCount; ++i) out2[i] = step(h2, second[i]);
  return outside == 0;
}
