// CHalftone: ordered dithering of a gray picture to 1 bit, or of a colour
// picture to 4 bits of eight colours, with a threshold pattern that tiles the
// picture. Twelve named patterns are built in; one pattern of the caller's is
// the user-defined pattern (id 12).
#pragma once

#include "CDib.h"
#include "CImgConverter.h"

#include <cstdint>
#include <vector>

class CHalftone : public CImgConverter {
public:
  static const int16_t Count;               // built-in patterns
  static const char PatternNames[120];      // zero-ended names, ended by an empty name
  static const uint8_t Patterns[339];       // per pattern: 16-bit size N, N x N thresholds
  static constexpr int kMaxSize = 8;

  CHalftone() = default;

  // Ids 0 to 11 load a built-in pattern; 12 keeps the stored (user) pattern.
  int SetPattern(int id);
  int SetPattern(const char* name);
  // A user pattern of N x N thresholds, row by row; 0 unless 1 <= N <= 8.
  int SetPattern(const uint8_t* thresholds, int16_t size);
  int16_t GetPattern(uint8_t* buffer) const;
  int16_t GetPatternID() const { return m_id; }
  int GetPatternName(char* buffer) const { return GetPatternName(m_id, buffer); }

  static int LoadPattern(int id, uint8_t* buffer, int16_t& size);
  static int LoadPattern(const char* name, uint8_t* buffer, int16_t& size);
  static int16_t EnumPattern(char* buffer);
  static int16_t GetPatternID(const char* name);
  // Copies the name (at most 12 characters and a zero) and returns 1; an
  // empty name and 0 for ids outside the list.
  static int GetPatternName(int id, char* buffer);
  static int16_t GetUserdefID() { return 12; }

  // Makes the destination: 1 bit for a gray source (width rounded down to
  // a multiple of 8), else 4 bits (rounded down to a multiple of 2).
  int Reset(CDib* source, CDib* destination);
  // Dithers the block in place; the destination's line bytes, 0 for an
  // unsupported source or without a pattern.
  int Convert(uint8_t* block, int32_t lines) override;

protected:
  int ConvertGray8(uint8_t* block, int32_t lines);
  int Convert4(uint8_t* block, int32_t lines);
  int Convert8(uint8_t* block, int32_t lines);
  int Convert24(uint8_t* block, int32_t lines);

private:
  // The thresholds of the current pattern row along the whole line.
  const uint8_t* RowThresholds();
  void NextRow();
  bool BuildRows();
  template <typename PixelColour>
  int ConvertColour(uint8_t* block, int32_t lines, PixelColour colourOf);

  int16_t m_id = 0;
  int16_t m_size = 0;
  uint8_t m_store[kMaxSize * kMaxSize] = {};
  int32_t m_row = 1;  // 1-based pattern row of the next line
  CDib* m_source = nullptr;
  CDib* m_destination = nullptr;
  std::vector<uint8_t> m_rows;  // each pattern row tiled over the source width
  bool m_rowsValid = false;
};
