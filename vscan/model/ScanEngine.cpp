#include "ScanEngine.h"

#include <algorithm>
#include <cstring>

#include "DeviceContract.h"
#include "LineEncoder.h"

using namespace DeviceContract;

void ScanEngine::Start(const Setup& setup) {
  Stop();
  setup_ = setup;
  kept_.clear();
  const int tablePixels = std::min<int>(static_cast<int>(setup.pixelTable.size()), kSensorPixels);
  for (int x = 0; x < (setup.pixelTable.empty() ? kSensorPixels : tablePixels); ++x)
    if (setup.pixelTable.empty() || setup.pixelTable[x] != 0) kept_.push_back(x);
  encoderQuality_ = setup.quality & 0x7F;
  compressed_ = (setup.quality & kQualityOn) && setup.mode != kModeLineArt && !kept_.empty() &&
                LineEncoder::Supports(Width(), encoderQuality_);
  line_ = std::clamp(setup.firstLine, 0, kGlassLines);
  running_ = !kept_.empty();
}

void ScanEngine::Stop() {
  running_ = false;
  buffer_.clear();
  head_ = 0;
  pending_ = 0;
  pendingBits_ = 0;
}

int ScanEngine::RowBytes() const { return setup_.mode == kModeLineArt ? (Width() + 7) / 8 : Width(); }

int ScanEngine::Planes() const { return setup_.mode == kModeColour ? 3 : 1; }

int ScanEngine::FillLevel() {
  FillTo(kLineBufferSize);
  return static_cast<int>(Waiting());
}

int ScanEngine::Drain(uint8_t* buffer, int length) {
  if (length <= 0) return 0;
  FillTo(std::min<size_t>(static_cast<size_t>(length), kLineBufferSize));
  const int n = static_cast<int>(std::min<size_t>(Waiting(), static_cast<size_t>(length)));
  std::memcpy(buffer, buffer_.data() + head_, n);
  head_ += n;
  if (head_ == buffer_.size()) {
    buffer_.clear();
    head_ = 0;
  }
  return n;
}

// A line goes in only while it fits; compressed lines are never larger than
// the raw line and a byte of mode bits per segment.
void ScanEngine::FillTo(size_t bytes) {
  const size_t worstLine = static_cast<size_t>(Planes()) * (RowBytes() + 8);
  while (running_ && Waiting() < bytes && Waiting() + worstLine <= kLineBufferSize) ProduceLine();
  if (head_ > kLineBufferSize) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

void ScanEngine::ProduceLine() {
  if (line_ >= kGlassLines) {
    FlushBits();
    running_ = false;
    return;
  }
  std::vector<uint8_t> rgb(kept_.size() * 3);
  for (size_t i = 0; i < kept_.size(); ++i) glass_.Sample(kept_[i], line_, &rgb[3 * i]);
  std::vector<uint8_t> row;
  for (int plane = 0; plane < Planes(); ++plane) {
    PlaneRow(plane, rgb, row);
    Queue(row);
  }
  ++line_;
}

void ScanEngine::PlaneRow(int plane, const std::vector<uint8_t>& rgb, std::vector<uint8_t>& row) const {
  const size_t n = kept_.size();
  std::vector<uint8_t> samples(n);
  int channel = plane;  // colour: red, green, blue
  if (setup_.mode != kModeColour) {
    const uint8_t bits = setup_.channels & 0x70;
    channel = bits == 0x40 ? 0 : bits == 0x20 ? 1 : bits == 0x10 ? 2 : -1;  // -1: luminance
  }
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &rgb[3 * i];
    samples[i] = channel >= 0 ? p[channel] : static_cast<uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
  }
  if (setup_.mode != kModeLineArt) {
    row = std::move(samples);
    return;
  }
  // Line art: one bit per pixel, first pixel in the top bit, 1 = white.
  row.assign((n + 7) / 8, 0);
  for (size_t i = 0; i < n; ++i)
    if (samples[i] >= setup_.threshold) row[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
}

void ScanEngine::Queue(const std::vector<uint8_t>& row) {
  if (!compressed_) {
    buffer_.insert(buffer_.end(), row.begin(), row.end());
    return;
  }
  LineEncoder encoder(Width(), kOpticalDpi, encoderQuality_);
  encoder.EncodeLine(row.data());
  QueueBits(encoder.Bytes(), encoder.BitCount());
}

// Lines follow each other in the stream without fill bits.
void ScanEngine::QueueBits(const std::vector<uint8_t>& bytes, uint64_t bits) {
  const size_t whole = static_cast<size_t>(bits / 8);
  for (size_t i = 0; i < whole; ++i) {
    pending_ = (pending_ << 8) | bytes[i];
    buffer_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
  }
  const int rest = static_cast<int>(bits % 8);
  if (rest) {
    pending_ = (pending_ << rest) | (bytes[whole] >> (8 - rest));
    pendingBits_ += rest;
    if (pendingBits_ >= 8) {
      pendingBits_ -= 8;
      buffer_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
    }
  }
  pending_ &= (1u << pendingBits_) - 1;
}

void ScanEngine::FlushBits() {
  if (pendingBits_) buffer_.push_back(static_cast<uint8_t>(pending_ << (8 - pendingBits_)));
  pending_ = 0;
  pendingBits_ = 0;
}
