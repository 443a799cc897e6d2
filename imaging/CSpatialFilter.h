// CSpatialFilter: a 3 x 3 convolution mask with a divisor, applied in place
// to gray and 24-bit pictures block by block. Six named masks are built in
// (id 0 is no filtering); id 6 is the user-defined mask.
#pragma once

#include "CDib.h"
#include "CImgConverter.h"

#include <cstdint>
#include <vector>

class CSpatialFilter : public CImgConverter {
public:
  static const int16_t MaskCount;          // built-in masks
  static const char MaskNames[48];         // zero-ended names, ended by an empty name
  static const int32_t MaskData[57];       // per mask: size N, divisor, N x N weights
  static constexpr int kMaxSize = 8;

  CSpatialFilter() = default;

  // Ids 0 to 5 load a built-in mask.
  int SetMask(int id);
  int SetMask(const char* name);
  // A user mask (id 6) of N x N weights, row by row. 0 unless 1 <= N <= 8
  // and 255 x the weights' magnitudes stays within 32 bits.
  int SetMask(const int32_t* weights, int16_t size, int32_t divisor);
  int16_t GetMask(int32_t* weights, int32_t* divisor) const;
  int16_t GetMaskID() const { return m_id; }
  int GetMaskName(char* buffer) const { return GetMaskName(m_id, buffer); }

  static int LoadMask(int id, int32_t* weights, int16_t& size, int32_t& divisor);
  static int LoadMask(const char* name, int32_t* weights, int16_t& size, int32_t& divisor);
  static int16_t EnumMasks(char* buffer);
  static int16_t GetMaskID(const char* name);
  // The name (empty for the user id 6) and 1; 0 for ids outside 0 to 6.
  static int GetMaskName(int id, char* buffer);
  static int16_t GetUserdefID() { return 6; }

  // 0 for a picture with a colour table that is not a gray ramp.
  int Reset(CDib* source);
  // Id 0: nothing, 1. Gray and 24-bit blocks are filtered in place (the
  // block's borders act as the picture's edges); returns the line bytes.
  int Convert(uint8_t* block, int32_t lines) override;
  int32_t GetLinesProcessed() const { return m_linesDone; }  // since Reset

protected:
  int ProcessScanFilter(uint8_t* block, int32_t lines);
  int ConvertGray8(uint8_t* block, int32_t lines) { return ProcessScanFilter(block, lines); }
  int Convert24(uint8_t* block, int32_t lines) { return ProcessScanFilter(block, lines); }

private:
  // How a line's sums become bytes: clamped, divided through a multiply
  // (non-negative weights), looked up in a table of every possible sum, or
  // computed one by one.
  enum class Mapping { Clamp, Divide, Table, Direct };

  void PrepareMapping();
  template <typename Sum>
  void SumLine(const uint8_t* upper, const uint8_t* centre, const uint8_t* lower, Sum* sums, int32_t bytes,
               int32_t step) const;
  void FilterLine(const uint8_t* upper, const uint8_t* centre, const uint8_t* lower, uint8_t* out, int32_t bytes,
                  int32_t step);
  uint8_t Value(int32_t sum) const;

  int16_t m_id = 0;
  int16_t m_size = 0;
  int32_t m_divisor = 0;
  int32_t m_weights[kMaxSize * kMaxSize] = {};
  int32_t m_linesDone = 0;
  std::vector<uint8_t> m_ring;      // two result lines used alternately
  CDib* m_source = nullptr;

  bool m_prepared = false;
  bool m_narrow = false;            // every sum fits 16 bits
  Mapping m_mapping = Mapping::Direct;
  uint16_t m_multiplier = 0;        // Divide: q = (v x multiplier) >> 16 >> shift
  int m_shift = 0;
  std::vector<int16_t> m_sums16;
  std::vector<int32_t> m_sums32;
  std::vector<uint8_t> m_values;    // Table: the byte of each sum from m_lowestSum on
  int32_t m_lowestSum = 0;
};
