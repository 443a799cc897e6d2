// CPixelCalibrate: shading correction. Keeps a black and a white reference
// line of the sensor (a 2-line 24-bit picture, stored as the shading file)
// and corrects every column of a picture with the reference pixel under it:
// black goes to the black target, white to the white target of the colour.
#pragma once

#include "CDib.h"
#include "CImgConverter.h"
#include "CScalingTable.h"
#include "ImageFile.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPixelCalibrate : public CImgConverter {
public:
  static constexpr int kBlackLevels = 100;   // black bytes are held at 99 or below
  static constexpr int kTableBytes = kBlackLevels * 3 * 256;
  enum Target { kWhiteLuminance = 0, kWhiteRed = 1, kWhiteGreen = 2, kWhiteBlue = 3, kBlack = 4 };

  CPixelCalibrate() = default;
  CPixelCalibrate(const CPixelCalibrate&) = delete;
  CPixelCalibrate& operator=(const CPixelCalibrate&) = delete;

  // Takes a shading file: a BMP of 24 bits, 2 lines (black first in the
  // file, then white) and at least one pixel. 0 for any other file, which
  // leaves the reference and flags as they were. Black bytes are held at 99.
  int Read(ImageFile& file);
  // Writes the reference as a shading file; 0 without one or on a failed write.
  int Write(ImageFile& file);
  // Makes the reference from two padded 24-bit lines; the caller's black
  // bytes are held at 99 in place. 0 for a width below 1 or a failed
  // allocation. A new reference (here or by Read) needs a new Reset.
  int SetBlackWhite(uint8_t* black, const uint8_t* white, int32_t width, uint16_t dpi);
  void SetRefBW(int16_t black, const int16_t* white);
  // Prepares the correction of a gray (channel 0 luminance, 1 red, 2 green,
  // 3 blue) or 24-bit picture whose first column is reference pixel
  // `startColumn` at the picture's resolution. With `tables` the black
  // correction tables are used and the white reference is not. 0 without a
  // reference, for another picture format or channel, a negative start
  // column, or a reference of lower resolution than the picture.
  int Reset(CDib* picture, int16_t startColumn, int16_t channel, int tables);
  // Corrects the block in place: nothing (1) without a Reset that succeeded
  // for the current reference; 0 for a picture of another bit count.
  int Convert(uint8_t* block, int32_t lines) override;
  // Fills the correction tables: entry [k][v] for black level k and input v
  // = black target + (v - k)(255 - black target) / (255 - k). 0 without tables.
  int CalcTable();

  const CDib* GetReference() const { return m_reference.get(); }  // null until one is made or read
  const uint8_t* GetTable() const { return m_tables.empty() ? nullptr : m_tables.data(); }

protected:
  int ConvertGray8(uint8_t* block, int32_t lines);
  int Convert24(uint8_t* block, int32_t lines);
  int AllocBuffer();
  void FreeBuffer();

private:
  // How a sample is corrected without tables: B + K (v - b) / D in integer
  // arithmetic, B when D is 0; results below 0 give 0, above 254 give 255.
  struct Sample {
    int16_t black;    // b
    int32_t scale;    // K: white target - black target
    int32_t divisor;  // D: white - black
  };
  bool Prepare();
  bool PrepareMultiply();
  Sample SampleOf(const uint8_t* black, const uint8_t* white, int colour) const;
  Sample GraySampleOf(const uint8_t* black, const uint8_t* white) const;
  int32_t TableRowOf(const uint8_t* black, int colour) const;
  void Apply(uint8_t* line) const;
  void ForgetPicture();

  CDib* m_picture = nullptr;
  int16_t m_startColumn = 0;
  int16_t m_channel = 0;
  bool m_tableFlag = false;
  bool m_resetOk = false;
  int16_t m_targets[5] = {255, 255, 255, 255, 0};
  std::unique_ptr<CDib> m_reference;  // 24 bits, 2 lines: black, then white
  CScalingTable m_columns;
  int32_t m_columnsFilled = 0;     // entries of the column map in use
  std::vector<uint8_t> m_tables;   // [colour][black level][input]

  // Per sample of the corrected part of a line, prepared at the first
  // Convert after a change: the table row (with tables), else the exact
  // multiply form (every target a byte), else the Sample itself.
  enum class Path { Tables, Multiply, Divide };
  bool m_prepared = false;
  uint16_t m_preparedBits = 0;
  int32_t m_preparedWidth = 0;
  size_t m_count = 0;                // samples of a line that are corrected
  Path m_path = Path::Divide;
  std::vector<int32_t> m_rows;
  std::vector<int16_t> m_blacks;     // b
  std::vector<uint16_t> m_high;      // ceil(|K| x 65536 / |D|) in two halves, 0 when D is 0
  std::vector<uint16_t> m_low;
  std::vector<int16_t> m_signs;      // -1 when K and D differ in sign
  std::vector<Sample> m_samples;
};
