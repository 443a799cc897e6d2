#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "BitReader.h"
#include "CodeTable.h"
#include "LineTables.h"

// The reader of image data from the scanner. In raw mode a read goes straight
// to the refill callback; in decoding mode the reader pulls the compressed
// line stream through the refill, decodes whole lines and hands out exactly
// the bytes asked for, keeping the rest of the last line for the next read.
class CLineDecoder {
 public:
  using RefillFn = BitReader::Refill;

  enum Error {
    kNoError = 0,
    kNotInitialised,  // Init has not succeeded
    kBadParameters,   // the last Begin refused its width or quality
    kStreamEnded,     // the refill ran dry inside a line: the read came back short
    kCorruptStream,   // a code or sum no encoder produces: decoding stopped until the next Begin
  };

  static constexpr int kMaxWidth = 5200;
  static constexpr int kInputAreaSize = 0x100000;
  static constexpr int kLeftoverSize = kMaxWidth;  // room for one whole line
  static constexpr uint32_t kExhausted = 0x7FFFFFFF;
  static constexpr int kPixelCopyQuality = 7;

  CLineDecoder();
  ~CLineDecoder();
  CLineDecoder(const CLineDecoder&) = delete;
  CLineDecoder& operator=(const CLineDecoder&) = delete;

  // Builds the tables and allocates the input block; false when allocation fails.
  bool Init(RefillFn refill);
  void Release();
  bool IsReady() const { return block_ != nullptr; }

  // Switches decoding on (non-zero) or off. Returns 1, or 0 when decoding is
  // asked for a width outside 1 ... 5200 or a quality other than 0 to 4 and 7.
  int Begin(int on, int width, int dpi, int quality);
  int Read(uint8_t* buffer, int length, uint32_t wait);
  int ReadDecoded(uint8_t* buffer, int length, uint32_t wait);
  int ReadRaw(uint8_t* buffer, int length, uint32_t wait);
  Error LastError() const { return error_; }

  // Line decoder level, used by the reader and by tests.
  void BuildTables();
  void InitReader(int dpi);
  void ResetBits(int dpi);
  uint32_t GetBits(int n);
  // Decodes whole lines until at least length bytes are produced; the part of
  // the last line beyond length goes to the leftover area. Returns the bytes
  // produced, a multiple of the width.
  int64_t DecodeBlock(uint8_t* destination, int length, uint32_t wait);
  // One step of the code table at the current bit position: returns the values
  // emitted, 0 when the stream ended, -1 for a corrupt code (value still stored).
  int RunCodeEntry(int16_t* values);
  // One code by the code-by-code rule, with the same results.
  int DecodeCode(int16_t* value);
  uint64_t BitsConsumed() const { return reader_.Position(); }

  const LineTables& Tables() const { return tables_; }
  int SegmentLength() const { return segment_; }
  int Quality() const { return quality_; }
  bool PixelCopy() const { return pixelCopy_; }
  int RefillSize() const { return refillSize_; }
  int LeftoverCount() const { return leftoverCount_; }

 private:
  enum Status { kOk, kEnded, kCorrupt };
  static constexpr int kSampleSlack = CodeEntry::kStoreSlots;
  static constexpr int kMinTableValues = 10;  // a window never runs past the segment

  Status DecodeLine(uint8_t* out);
  Status DecodeSegment(int16_t* values, int count);
  Status DecodeCoded(int16_t* values, int count);
  Status DecodeRaw(int16_t* values, int count);
  Status DecodeOneCode(int16_t* value);
  Status RunEntries(int16_t*& out, int16_t* end);
  Status RunEntry(int16_t*& out);
  bool Reconstruct(uint8_t* out);
  template <bool kLossless>
  bool ReconstructSegments(const int16_t* first, int firstCount, const int16_t* second, int secondCount,
                        uint8_t* out) const;

  LineTables tables_;
  CodeTable codes_;
  BitReader reader_;
  RefillFn refill_;
  std::unique_ptr<uint8_t[]> block_;
  uint8_t* leftover_ = nullptr;
  int leftoverCount_ = 0;
  std::array<int16_t, kMaxWidth + kSampleSlack> samples_{};
  std::array<uint8_t, kMaxWidth> line_{};

  int on_ = 0;
  bool configured_ = false;
  bool corrupt_ = false;
  int width_ = 0;
  int quality_ = 0;
  bool pixelCopy_ = false;
  int segment_ = 0;
  int refillSize_ = 0x8000;
  Error error_ = kNotInitialised;
};
