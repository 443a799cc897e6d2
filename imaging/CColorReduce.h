// CColorReduce: turns a picture into one of fewer bits per pixel: gray or
// colour to 1-bit line art by a fixed threshold, colour to 8-bit gray by a
// chosen channel, and colour to 4 or 8 bits with a caller's colour table by
// nearest-colour search. Conversions work in place on each block.
#pragma once

#include "CDib.h"
#include "CImgConverter.h"

#include <cstdint>

class CColorReduce : public CImgConverter {
public:
  enum Mode : int16_t { kGray1From4 = 0, kGray1 = 1, kGray8 = 2, kRGB4 = 3, kRGB8 = 4 };
  // Gray value of a colour: 0 luminance, 1 red, 2 green, 3 blue, -2 the
  // mean of the three; any other code gives 0.
  enum Channel : int16_t { kLuminance = 0, kRed = 1, kGreen = 2, kBlue = 3, kMean = -2 };

  CColorReduce() = default;

  // Each Reset makes the destination (no buffer) and returns 1, or 0 for a
  // source it cannot convert in place or when the destination cannot be
  // made. Line art: width rounded down to a multiple of 8; a pixel is set
  // when its value is above the threshold (4-bit sources take their
  // colour table; 1-bit sources are refused).
  int Reset4Gray1(CDib* source, CDib* destination, int16_t channel, int16_t threshold);
  int Reset4Gray8(CDib* source, CDib* destination, int16_t channel);
  // 4 bits with the 16 colours given (width rounded down to a multiple of 2).
  int Reset4RGB4(CDib* source, CDib* destination, const BmpRgbQuad* table);
  // 8 bits with the 256 colours given; without a table, 8-bit gray by the
  // channel of the last Reset4Gray1 or Reset4Gray8 (0 before any).
  int Reset4RGB8(CDib* source, CDib* destination, const BmpRgbQuad* table);
  int Convert(uint8_t* block, int32_t lines) override;

  // The colour of a pixel: for 4 and 8 bits `pixel` points at its
  // colour-table entry; 16-bit pixels give their 5-bit values unscaled.
  // Other bit counts leave the outputs as they are.
  static void GetRGB(const uint8_t* pixel, uint16_t bitCount, uint8_t& red, uint8_t& green, uint8_t& blue);
  static uint8_t GetGray(const uint8_t* pixel, uint16_t bitCount, int16_t channel);

protected:
  int RGB4toGray1(uint8_t* block, int32_t lines);
  int RGBtoGray1(uint8_t* block, int32_t lines);
  int RGBtoGray8(uint8_t* block, int32_t lines);
  int RGBtoRGB4(uint8_t* block, int32_t lines);
  int RGBtoRGB8(uint8_t* block, int32_t lines);

private:
  bool Start(CDib* source, CDib* destination, Mode mode);
  void TableLevels(uint8_t* levels) const;
  // The gray value of every pixel of a line, one byte each; `levels` holds
  // those of the colour-table entries.
  void GrayLine(const uint8_t* line, uint8_t* out, int32_t pixels, const uint8_t* levels) const;
  template <typename Store>
  int GrayLines(uint8_t* block, int32_t lines, Store store);
  template <typename Store>
  int IndexLines(uint8_t* block, int32_t lines, Store store);

  int16_t m_mode = -1;
  CDib* m_source = nullptr;
  CDib* m_destination = nullptr;
  int16_t m_threshold = 0;
  int16_t m_channel = 0;
  bool m_sourceIsGray = false;
};
