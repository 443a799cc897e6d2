/*
 * Compresses scan lines for a decoder: each line is split into at most two segments, each starting
 * with its first pixel as 8 raw bits and a flag bit, then one residual per later pixel. Residuals
 * come from a predictor over the decoder's own reconstruction and, for quality 1 to 4, are
 * quantised so the reconstruction stays within quality levels. The flag chooses a signed
 * variable-length code or a raw byte per residual. Bits go most significant first into bytes_,
 * drained by TakeBytes or copied with the padded tail by Bytes.
 */
#include "LineEncoder.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSumMin = -128;  // sums the decoder's clamp rows cover
constexpr int kSumMax = 383;

// Bit length PutCode writes: 1 for zero, else 2z+3 with z the highest set bit; e.g. 5 gives z=2,
// so 7 bits.
int CodeLength(int value) {
  if (value == 0) return 1;
  const int zeros = 31 - __builtin_clz(static_cast<unsigned>(std::abs(value)));
  return 2 * zeros + 3;
}

// a is the newest reconstructed pixel, b and c older ones; e.g. a=100, b=110, c=120 gives
// 100+((190+64)>>7)=101.
int Predict(int a, int b, int c) { return std::clamp(a + ((19 * (c - b) + 64) >> 7), 0, 255); }

}  // namespace

bool LineEncoder::Supports(int width, int quality) {
  return width >= 1 && width <= kMaxWidth && ((quality >= 0 && quality <= 4) || quality == kPixelCopyQuality);
}

// E.g. width 5100 at 300 dpi is encoded as segments of 1325 and 3775 pixels.
int LineEncoder::SegmentLength(int width, int dpi) { return std::min(dpi == 300 ? 1325 : 2600, width); }

LineEncoder::LineEncoder(int width, int dpi, int quality, SegmentMode mode)
    : width_(width),
      segment_(SegmentLength(width, dpi)),
      quality_(quality == kPixelCopyQuality ? 0 : quality),
      pixelCopy_(quality == kPixelCopyQuality),
      mode_(mode),
      residuals_(static_cast<size_t>(width)) {}

void LineEncoder::EncodeLine(const uint8_t* pixels, uint8_t* decoded) {
  EncodeSegment(pixels, segment_, decoded);
  if (segment_ < width_) EncodeSegment(pixels + segment_, width_ - segment_, decoded ? decoded + segment_ : nullptr);
}

// The partial byte is padded with zero low bits but stays pending; e.g. three pending bits 101
// give 0xA0.
std::vector<uint8_t> LineEncoder::Bytes() const {
  std::vector<uint8_t> out = bytes_;
  if (pendingBits_) out.push_back(static_cast<uint8_t>(pending_ << (8 - pendingBits_)));
  return out;
}

// Only whole bytes move; pending bits wait for later writes.
void LineEncoder::TakeBytes(std::vector<uint8_t>& out) {
  out.insert(out.end(), bytes_.begin(), bytes_.end());
  taken_ += bytes_.size();
  bytes_.clear();
}

void LineEncoder::EncodeSegment(const uint8_t* pixels, int count, uint8_t* decoded) {
  PutBits(pixels[0], 8);
  if (decoded) decoded[0] = pixels[0];
  if (count == 1) return;
  ComputeResiduals(pixels, count, decoded);
  int codedBits = 0;
  for (int i = 1; i < count; ++i) codedBits += CodeLength(residuals_[i]);
  // Auto codes only when that is no longer than raw bytes; e.g. three zero residuals cost 3 bits
  // against 24.
  const bool coded = mode_ == SegmentMode::kCoded || (mode_ == SegmentMode::kAuto && codedBits <= 8 * (count - 1));
  PutBits(coded ? 1 : 0, 1);
  for (int i = 1; i < count; ++i) {
    if (coded)
      PutCode(residuals_[i]);
    else
      PutBits(static_cast<uint8_t>(residuals_[i]), 8);
  }
}

// Residuals are taken against the decoder's own reconstruction, so lossy
// errors do not accumulate along the segment.
void LineEncoder::ComputeResiduals(const uint8_t* pixels, int count, uint8_t* decoded) {
  // E.g. pixel 200 is stored as residual -56.
  if (pixelCopy_) {
    for (int i = 1; i < count; ++i) {
      residuals_[i] = static_cast<int8_t>(pixels[i]);  // the decoder keeps the low byte
      if (decoded) decoded[i] = pixels[i];
    }
    return;
  }
  int a = pixels[0], b = a, c = a;
  for (int i = 1; i < count; ++i) {
    const int pred = Predict(a, b, c);
    // The lossless residual is the wrapped byte difference; e.g. pixel 10, pred 250 gives
    // int8(-240)=16, and 250+16=266 masks back to 10.
    const int r = quality_ == 0 ? static_cast<int8_t>(pixels[i] - pred) : Quantise(pred, pixels[i]);
    const int x = Reconstruct(pred, r);
    residuals_[i] = r;
    if (decoded) decoded[i] = static_cast<uint8_t>(x);
    c = b;
    b = a;
    a = x;
  }
}

// The residual in -128 ... 127 with the shortest code whose reconstruction
// lies within the level's error (closest to the pixel when none does), trying
// the direct difference and both wraps. Taking the closest reconstruction
// instead would make the history swing around flat areas.
int LineEncoder::Quantise(int pred, int pixel) const {
  // Quality 2 gives step 4: residual 3 reconstructs pred+11, residual -3 pred-11.
  const int step = 2 * quality_;
  int best = 0;
  int bestError = 256;
  auto better = [this](int r, int error, int than, int thanError) {
    const bool within = error <= quality_, thanWithin = thanError <= quality_;
    if (within != thanWithin) return within;
    if (within && std::abs(r) != std::abs(than)) return std::abs(r) < std::abs(than);
    return error < thanError || (error == thanError && std::abs(r) < std::abs(than));
  };
  for (int wrap : {0, -256, 256}) {
    const int e = pixel - pred + wrap;
    const int centre = e >= 0 ? (e + quality_) / step : -((-e + quality_) / step);
    for (int r = centre - 1; r <= centre + 1; ++r) {
      if (r < -128 || r > 127) continue;
      const int d = r < 0 ? step * r + 1 : r > 0 ? step * r - 1 : 0;
      if (pred + d < kSumMin || pred + d > kSumMax) continue;
      const int error = std::abs(Reconstruct(pred, r) - pixel);
      if (better(r, error, best, bestError)) {
        best = r;
        bestError = error;
      }
    }
  }
  return best;
}

int LineEncoder::Reconstruct(int pred, int residual) const {
  // Sums overshooting 0 or 255 by at most quality clamp to the edge; anything further wraps modulo
  // 256, as the lossless wrap needs.
  const int d = quality_ == 0 || residual == 0 ? residual : 2 * quality_ * residual + (residual < 0 ? 1 : -1);
  const int sum = pred + d;
  if (sum < 0 && sum >= -quality_) return 0;
  if (sum > 255 && sum <= 255 + quality_) return 255;
  return sum & 0xFF;
}

void LineEncoder::PutCode(int value) {
  if (value == 0) {
    PutBits(1, 1);
    return;
  }
  const unsigned magnitude = static_cast<unsigned>(std::abs(value));
  const int zeros = 31 - __builtin_clz(magnitude);
  PutBits(value < 0 ? 1 : 0, 2);  // the 0 bit, then the sign
  PutBits(magnitude, 2 * zeros + 1);  // z zeros, then the magnitude from its leading 1
}

void LineEncoder::PutBits(uint32_t bits, int count) {
  // Appends the low count bits of bits; each full byte leaves from the top of the pending bits.
  pending_ = (pending_ << count) | (bits & ((1ull << count) - 1));
  pendingBits_ += count;
  while (pendingBits_ >= 8) {
    pendingBits_ -= 8;
    bytes_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
  }
}
