// CHistogram: counts the samples of a picture per level and derives an
// automatic line-art threshold; its static functions fill target
// distributions for histogram matching.
#pragma once

#include "CDib.h"

#include <cstdint>

class CHistogram {
public:
  CHistogram();

  // 0 for a picture with a colour table that is not a gray ramp.
  int Reset(CDib* source);
  // Adds the block's samples; 0 for a picture other than 8, 24 or 32 bits.
  int Count(const uint8_t* block, int32_t lines);
  // Channel of 24/32-bit counting: 0 luminance, 1 red, 2 green, 3 blue.
  void SetChannel(int16_t channel) { m_channel = channel; }
  void SetTable(const double* table);
  void GetTable(double* table) const;
  double* GetTable() { return m_table; }
  void ResetTable();
  uint8_t CalcAutoThreshold() const;

  // Target distributions over the 256 levels, from two parameters p and q.
  static void CalcLinear(double* out, double p, double q);
  static void CalcGaussian(double* out, double p, double q);
  static void CalcExponential(double* out, double p, double q);
  static void CalsRayleight(double* out, double p, double q);
  static void CalsHyperbolicCubicRoot(double* out, double p, double q);
  static void CalcHyperbolicLog(double* out, double p, double q);

protected:
  int CountGray8(const uint8_t* block, int32_t lines);
  int Count24(const uint8_t* block, int32_t lines);
  int Count32(const uint8_t* block, int32_t lines);

private:
  int CountPixels(const uint8_t* block, int32_t lines, int32_t pixelBytes);

  CDib* m_source = nullptr;
  int16_t m_channel = 0;
  double m_table[256];
};
