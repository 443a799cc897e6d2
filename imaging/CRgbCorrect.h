// CRgbCorrect: the colour table of colour scans. Three input curves (one a
// colour), a 3 x 3 colour matrix in fixed point (4096 = 1.0) and an output
// table of 8192 entries that carries the gamma, loaded from the model's
// colour-table file.
#pragma once

#include "CDib.h"
#include "CImgConverter.h"

#include <cstddef>
#include <cstdint>

class CRgbCorrect : public CImgConverter {
public:
  static constexpr int32_t kUnity = 4096;           // matrix value of 1.0
  static constexpr int kOutputEntries = 8192;
  static constexpr size_t kMaxFileBytes = 1 << 20;  // read of a colour-table file
  // Largest magnitude of a loaded curve entry (input levels in quarter
  // steps): keeps every matrix sum within 64 bits.
  static constexpr int32_t kMaxCurve = 1 << 24;

  // Starts with SetDefault.
  CRgbCorrect();

  // Reads a colour-table file: words each followed by a number, read as
  // "%s %f": 256 values of the red curve, 256 green, 256 blue (stored as
  // trunc(value x 4)), then 9 matrix coefficients row by row (red row
  // first, stored as trunc(value x 1048576): 0.00390625 is 1.0). A short
  // file repeats its last number. 0, keeping the previous contents, when
  // the file cannot be opened or holds no number, or a value is not finite
  // or out of range.
  int Load(const char* fileName);
  // The same from the file's bytes.
  int LoadText(const char* text, size_t length);
  void SetDefault();
  void CheckIdentity();
  // Output entry i = min(255, trunc((i / 8191)^(1 / gamma) x gain x 255)),
  // i / 8191 accumulated in steps. 0, keeping the table, for a gamma that
  // is not above 0 or a gain below 0 (or either not finite).
  int SetGamma(double gamma, double gain);
  // The picture whose blocks Convert takes (not owned).
  void SetPicture(CDib* picture) { m_picture = picture; }
  // Corrects a block of the picture's 24-bit lines in place; 0 without a
  // 24-bit picture.
  int Convert(uint8_t* block, int32_t lines) override;

  bool IsIdentity() const { return m_identity; }
  const int32_t* GetCurve(int colour) const { return m_curves[colour]; }  // 0 red, 1 green, 2 blue
  const int32_t* GetMatrix() const { return m_matrix; }
  const uint8_t* GetOutputTable() const { return m_output; }
  double GetGamma() const { return m_gamma; }
  double GetGain() const { return m_gain; }

private:
  // The matrix applied to the curves, per input colour, level and output
  // colour: m x curve (curve x 4096 on the diagonal for the identity).
  void BuildTerms();

  CDib* m_picture = nullptr;
  double m_gamma = 1.0;
  double m_gain = 1.0;
  bool m_identity = true;
  uint8_t m_output[kOutputEntries + 1] = {};  // and 255 for saturated sums
  int32_t m_curves[3][256] = {};
  int32_t m_matrix[9] = {};
  int64_t m_terms[3][256][3] = {};  // [input red, green, blue][level][output red, green, blue]
};
