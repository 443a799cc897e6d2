/*
 * Produces the scanner's line stream on demand. Start captures the set-up, the kept pixels, the
 * optional encoder and the carriage step. FillLevel and Drain then call ProduceLine, which walks
 * the line table one motor step per entry. MakeLine samples each plane (reflectance, analog
 * response, correction, gamma), packs line art and compresses when an encoder exists. Emit appends
 * the result to fifo_, whose unread bytes start at head_.
 */
#include "ScanEngine.h"

#include <algorithm>
#include <cstring>

#include "DeviceContract.h"

namespace {

// Several masks share 0x80 but test different bytes: a line-table entry, register 3, register 17
// and the mode.
constexpr uint8_t kEndEntry = 0x80;
constexpr uint8_t kAlternativeSource = 0x80;
constexpr uint8_t kStanding = 0x40;
constexpr uint8_t kBackward = 0x20;
constexpr uint8_t kFullStep = 0x08;
constexpr uint8_t kCorrection = 0x01;
constexpr uint8_t kCompressed = 0x80;
constexpr int kModeColour = 0x80;
constexpr int kModeLineArt = 0x40;
// The fill level has 17 bits.
constexpr size_t kBufferLimit = DeviceContract::kLineBufferSize - 1;

// One plane per line entry: red 4, green 2, blue 1; anything else luminance (-1).
int ChannelOfEntry(uint8_t entry) {
  switch (entry & 7) {
    case 4: return 0;
    case 2: return 1;
    case 1: return 2;
    default: return -1;
  }
}

// Rounds down for positive b: FloorDiv(-1, 4) is -1 where -1 / 4 is 0, so positions just above the
// glass top fall on row -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

ScanEngine::ScanEngine(const Glass& glass, const SensorGeometry& geometry)
    : glass_(glass), geometry_(geometry), response_(geometry.pixels) {}

ScanEngine::~ScanEngine() = default;

void ScanEngine::SetGeometry(const SensorGeometry& geometry) {
  Stop();
  geometry_ = geometry;
  response_ = SensorResponse(geometry.pixels);
}

void ScanEngine::Start(const Setup& setup) {
  setup_ = setup;
  kept_.clear();
  // Sensor pixels past the end of the table are dropped, and table entries past the sensor are
  // ignored.
  const int scanned = std::min<int>(geometry_.pixels, int(setup.pixelTable.size()));
  for (int x = 0; x < scanned; ++x)
    if (setup.pixelTable[size_t(x)]) kept_.push_back(x);

  encoder_.reset();
  // Bit 7 asks for compression and the low bits give the level. An unsupported width or level
  // sends raw lines without notice.
  const int level = setup.quality & 0x7F;
  if ((setup.quality & kCompressed) && setup.mode != kModeLineArt && LineEncoder::Supports(int(kept_.size()), level))
    encoder_ = std::make_unique<LineEncoder>(int(kept_.size()), geometry_.opticalDpi, level);

  const int dpi = (setup.motor & kFullStep) ? geometry_.motorDpiFull : geometry_.motorDpiHalf;
  // With the default geometry a step is 2400 / 600 = 4 ticks, or 2400 / 1200 = 2 with bit 3; a
  // standing carriage moves 0. max avoids dividing by zero.
  step_ = (setup.motor & kStanding) ? 0 : kTicksPerInch / std::max(dpi, 1);
  if (setup.motor & kBackward) step_ = -step_;
  // Measured from the glass top: with home line -400 at 600 dpi, firstLine 0 sits at -400 * 2400 /
  // 600 = -1600 ticks.
  position_ = int64_t(setup.firstLine + geometry_.homeLine) * kTicksPerInch / geometry_.opticalDpi;
  entry_ = 0;
  linesSent_ = 0;
  bytesRead_ = 0;
  produced_ = 0;
  fifo_.clear();
  head_ = 0;
  running_ = true;
}

void ScanEngine::Stop() {
  // Position and counters are kept, so CarriageLine and BytesRead still describe the ended scan.
  running_ = false;
  encoder_.reset();
  fifo_.clear();
  head_ = 0;
}

int ScanEngine::FillLevel() {
  // Lines are whole, so fifo_ may hold more than the limit; only the report is capped.
  while (fifo_.size() - head_ < kBufferLimit && ProduceLine()) {
  }
  return int(std::min(fifo_.size() - head_, kBufferLimit));
}

int ScanEngine::Drain(uint8_t* buffer, int length) {
  if (length <= 0) return 0;
  // If the scan ends first, Drain returns fewer bytes, and 0 once the scan is over and the buffer
  // empty.
  while (fifo_.size() - head_ < size_t(length) && ProduceLine()) {
  }
  const size_t count = std::min(size_t(length), fifo_.size() - head_);
  if (count == 0) return 0;
  std::memcpy(buffer, fifo_.data() + head_, count);
  head_ += count;
  bytesRead_ += int64_t(count);
  // Once everything is read the vector is emptied so read bytes do not pile up.
  if (head_ == fifo_.size()) {
    fifo_.clear();
    head_ = 0;
  }
  return int(count);
}

int ScanEngine::Loopback(const uint8_t* buffer, int length) {
  if (length <= 0) return 0;
  // Looped-back bytes queue after the lines already produced and bypass Emit's counting.
  fifo_.insert(fifo_.end(), buffer, buffer + length);
  return length;
}

int ScanEngine::CarriageLine() const {
  return int(FloorDiv(position_ * geometry_.opticalDpi, kTicksPerInch)) - geometry_.homeLine;
}

// One table entry is one step of the carriage, and a line when it has
// channel bits.
bool ScanEngine::ProduceLine() {
  while (running_) {
    // Either the end entry or the table's end finishes the scan; after that running_ is false and
    // calls return false at once.
    if (entry_ >= setup_.lineTable.size() || setup_.lineTable[entry_] == kEndEntry) {
      Finish();
      return false;
    }
    const uint8_t entry = setup_.lineTable[entry_++];
    // The line is sampled at the position before this entry's step.
    const int64_t ticks = position_;
    position_ += step_;
    // A zero entry moves the carriage but sends no line.
    if (entry == 0) continue;
    MakeLine(entry, ticks);
    ++linesSent_;
    return true;
  }
  return false;
}

void ScanEngine::MakeLine(uint8_t entry, int64_t ticks) {
  const size_t width = kept_.size();
  if (setup_.mode == kModeColour) {
    line_.resize(3 * width);
    for (int c = 0; c < 3; ++c) MakePlane(c, ticks, line_.data() + size_t(c) * width);
  } else {
    line_.resize(width);
    MakePlane(ChannelOfEntry(entry), ticks, line_.data());
  }
  if (setup_.mode == kModeLineArt) {
    // Only whole bytes are sent: the pixels of an unfinished byte are dropped.
    const size_t bytes = width / 8;
    for (size_t i = 0; i < bytes; ++i) {
      // Bit 7 is the leftmost pixel. Width 13 packs into one byte and drops the last 5 pixels.
      uint8_t packed = 0;
      for (size_t b = 0; b < 8; ++b)
        if (line_[8 * i + b] >= setup_.threshold) packed |= uint8_t(0x80 >> b);
      line_[i] = packed;
    }
    line_.resize(bytes);
  }
  // With no kept pixels there is nothing to encode, so the empty line passes through.
  if (!encoder_ || width == 0) {
    Emit(line_.data(), line_.size());
    return;
  }
  // Each plane is one encoder line. TakeBytes hands over whole bytes only and keeps a partial byte
  // for the next line or for Finish.
  for (size_t plane = 0; plane < line_.size(); plane += width) encoder_->EncodeLine(line_.data() + plane);
  std::vector<uint8_t> bytes;
  encoder_->TakeBytes(bytes);
  Emit(bytes.data(), bytes.size());
}

void ScanEngine::MakePlane(int channel, int64_t ticks, uint8_t* out) const {
  const bool alternative = setup_.channels & kAlternativeSource;
  if (alternative && setup_.option) {
    // The count uses the kept index, wraps at 256 and is the same for every plane.
    for (size_t j = 0; j < kept_.size(); ++j) out[j] = uint8_t(j);
    return;
  }
  for (size_t j = 0; j < kept_.size(); ++j) {
    const int x = kept_[j];
    if (alternative)
      out[j] = DarkSample(x, channel < 0 ? 1 : channel, setup_);
    else if (channel < 0)
      out[j] = Luminance(x, ticks);
    else
      out[j] = Sample(x, RowTicks(channel, ticks), channel, setup_);
  }
}

// The luminance channel is formed at the leading row from all three colours.
uint8_t ScanEngine::Luminance(int x, int64_t ticks) const {
  const int r = Sample(x, ticks, 0, setup_);
  const int g = Sample(x, ticks, 1, setup_);
  const int b = Sample(x, ticks, 2, setup_);
  // The weights sum to 256 and +128 rounds, so white 255, 255, 255 gives (256 * 255 + 128) >> 8 =
  // 255.
  return uint8_t((77 * r + 150 * g + 29 * b + 128) >> 8);
}

// The carriage position is that of the leading row; the others trail it by
// rowDiff optical lines each.
int64_t ScanEngine::RowTicks(int channel, int64_t ticks) const {
  // Order 0 leads. With red leading, blue trails by 2 * rowDiff lines; the default 8 lines at 600
  // dpi is 32 ticks per row.
  const int order = geometry_.redLeads ? channel : 2 - channel;
  return ticks - int64_t(order) * geometry_.rowDiff * kTicksPerInch / geometry_.opticalDpi;
}

uint8_t ScanEngine::Reflectance(int x, int64_t ticks, int channel) const {
  const int row = int(FloorDiv(ticks * geometry_.opticalDpi, kTicksPerInch));
  // Rows above the glass top read the lid area instead.
  if (row < 0) return lid_.Reflectance(x, row);
  uint8_t rgb[3];
  glass_.Sample(x, row, rgb);
  return rgb[channel];
}

uint8_t ScanEngine::Sample(int x, int64_t rowTicks, int channel, const Setup& setup) const {
  return Process(response_.Analog(Reflectance(x, rowTicks, channel), x, channel, setup.frontEnd), x, channel, setup);
}

uint8_t ScanEngine::DarkSample(int x, int channel, const Setup& setup) const {
  return Process(response_.Analog(0, x, channel, setup.frontEnd), x, channel, setup);
}

uint8_t ScanEngine::Process(int analog, int x, int channel, const Setup& setup) const {
  int value = analog;
  if (setup.motor & kCorrection) {
    // Indexed by sensor pixel, not kept index, in planes of geometry_.pixels bytes; a byte past
    // the table's end counts as 0.
    const size_t index = size_t(channel) * size_t(geometry_.pixels) + size_t(x);
    value = SensorResponse::Correct(value, index < setup.correction.size() ? setup.correction[index] : 0);
  }
  return SensorResponse::Gamma(value, channel, setup.gamma);
}

void ScanEngine::Emit(const uint8_t* data, size_t n) {
  const size_t at = fifo_.size();
  fifo_.insert(fifo_.end(), data, data + n);
  // produced_ counts emitted bytes from Start on, loop-back excluded, so the corrupted index is a
  // position in the scan's stream.
  if (corruptAt_ >= produced_ && corruptAt_ < produced_ + int64_t(n)) fifo_[at + size_t(corruptAt_ - produced_)] ^= 0xFF;
  produced_ += int64_t(n);
}

// The compressed stream ends with its last byte filled with zero bits.
void ScanEngine::Finish() {
  if (encoder_) {
    // Bytes() holds only what TakeBytes left behind: the final partial byte, if any.
    const std::vector<uint8_t> rest = encoder_->Bytes();
    Emit(rest.data(), rest.size());
    encoder_.reset();
  }
  running_ = false;
}
