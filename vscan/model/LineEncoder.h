#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Compresses scan lines into the scanner's line stream: each line in one or
// two segments, each segment a plain first sample and then prediction
// residuals, coded (sign and Elias-gamma magnitude) or raw (one byte each).
// Lossless (quality 0), lossy (1 to 4: reconstruction within `MaxError`) or
// pixel copy (quality 7: the values are the pixels themselves).
class LineEncoder {
 public:
  enum class SegmentMode { kAuto, kCoded, kRaw };

  static constexpr int kMaxWidth = 5200;
  static constexpr int kPixelCopyQuality = 7;

  static bool Supports(int width, int quality);
  static int SegmentLength(int width, int dpi);
  // Largest difference between a pixel and its reconstruction at a quality.
  // Level 1 reaches 253 at most where the prediction is 0 and the pixel 255.
  static int MaxError(int quality) { return quality == 1 ? 2 : quality == kPixelCopyQuality ? 0 : quality; }

  // width and quality must satisfy Supports.
  LineEncoder(int width, int dpi, int quality, SegmentMode mode = SegmentMode::kAuto);

  // Appends one line of `width` pixels. When decoded is given it receives the
  // line the decoder will reconstruct.
  void EncodeLine(const uint8_t* pixels, uint8_t* decoded = nullptr);
  // The stream so far, its last byte filled with zero bits.
  std::vector<uint8_t> Bytes() const;
  // Moves the whole bytes coded so far to the end of out; the bits of an
  // unfinished byte stay. Bytes() then holds only what came after.
  void TakeBytes(std::vector<uint8_t>& out);
  uint64_t BitCount() const { return (taken_ + bytes_.size()) * 8 + pendingBits_; }
  int Width() const { return width_; }
  int Segment() const { return segment_; }

 private:
  void EncodeSegment(const uint8_t* pixels, int count, uint8_t* decoded);
  void ComputeResiduals(const uint8_t* pixels, int count, uint8_t* decoded);
  int Quantise(int pred, int pixel) const;
  int Reconstruct(int pred, int residual) const;
  void PutCode(int value);
  void PutBits(uint32_t bits, int count);

  int width_;
  int segment_;
  int quality_;
  bool pixelCopy_;
  SegmentMode mode_;
  std::vector<int> residuals_;
  std::vector<uint8_t> bytes_;
  uint64_t pending_ = 0;  // bits not yet in bytes_, right-aligned
  int pendingBits_ = 0;
  uint64_t taken_ = 0;  // bytes moved out by TakeBytes
};
