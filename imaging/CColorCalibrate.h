// CColorCalibrate: colour calibration by three tone tables (red, green,
// blue) and an optional 3 x 3 matrix of doubles, with a file form of raw
// bytes and a text form of points. Copies are independent: each holds its
// own matrix.
#pragma once

#include "CDib.h"
#include "CImgConverter.h"
#include "CToneFilter.h"
#include "ImageFile.h"

#include <array>
#include <cstdint>
#include <optional>

class CColorCalibrate : public CImgConverter {
public:
  static constexpr int kFilters = 4;      // channels 0 (all), 1 red, 2 green, 3 blue
  static constexpr int kMaxPoints = 25;   // of the text form
  static constexpr int kMaxTextBytes = 4096;
  using Matrix = std::array<double, 9>;   // rows red, green, blue

  CColorCalibrate();

  int Reset(CDib* picture);
  // 24-bit blocks: the red, green and blue tables, then the matrix unless
  // it is absent or the identity; results are truncated and held within 0
  // to 255. 0 for any other picture.
  int Convert(uint8_t* block, int32_t lines) override;

  // Filter index 0 to 3; other indexes do nothing (0 or null).
  int SetGammaTable(const uint8_t* table, int16_t filter);
  int GetTable(uint8_t* table, int16_t filter) const;
  uint8_t* GetGamma(int16_t filter);
  // The four filters' entries for the level's low byte.
  void GetValue(uint8_t* values, int16_t level) const;
  void SetMatrix(const double* values);
  const double* GetMatrix() const { return m_matrix ? m_matrix->data() : nullptr; }

  // Raw bytes: the red, green and blue tables (256 bytes each), a byte 1
  // when the matrix follows (9 little-endian doubles) or 0. Read takes a
  // file only whole: 0, with nothing changed, for a short file.
  int Read(ImageFile& file);
  int Write(ImageFile& file);
  // Text form in the first 4096 bytes: a point count (1 to 25) on the first
  // line, then one line per point: x, red, green, blue. The curves drawn
  // through the points become the tables. 0, with nothing changed, for a
  // count out of range or a missing or short point line.
  int ReadData(ImageFile& file);

private:
  bool IsIdentity() const;
  void ApplyMatrix(uint8_t* block, int32_t lines) const;

  CDib* m_picture = nullptr;
  CToneFilter m_filters[kFilters];
  std::optional<Matrix> m_matrix;
};
