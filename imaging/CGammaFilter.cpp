/*
 * Keeps the five tone parameters and rebuilds the filter's 8-bit table from them whenever they are
 * set, so the table always matches what GetToneAdjust returns. CalcTable maps each input level to
 * a fraction x in [0, 1), shifts and stretches it by the range ends, adds the brightness offset,
 * applies the contrast slope around 0.5, then the gamma power, and clamps the result to 0 to 255.
 * Tables of more than 8 bits are filled the same way and shrink to 8-bit values.
 */
#include "CGammaFilter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSteep = 10000000000.0;  // stands for an infinite slope

}  // namespace

CGammaFilter::CGammaFilter(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) { SetToneAdjust(a, b, c, d, e); }

void CGammaFilter::SetToneAdjust(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) {
  m_a = a;
  m_b = b;
  m_c = c;
  m_d = d;
  m_e = e;
  CalcTable(m_table, 8, a, b, c, d, e);
}

void CGammaFilter::GetToneAdjust(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t& e) const {
  a = m_a;
  b = m_b;
  c = m_c;
  d = m_d;
  e = m_e;
}

int CGammaFilter::IsDefault() const { return m_a == 0 && m_b == 0 && m_c == 0 && m_d == 0 && m_e == 0; }

// Every step is plain double arithmetic in the written order: the table
// values depend on it (0.1 + contrast step at factor 1 gives 25, not 26).
int CGammaFilter::CalcTable(uint8_t* table, uint16_t bits, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) {
  // Example: all-zero parameters with bits = 10 give table[1023] = 1023 >> 2 = 255.
  if (bits < 8 || bits > 16) return 0;
  const int n = 1 << bits;
  if (a == 0 && b == 0 && c == 0 && d == 0 && e == 0) {
    for (int i = 0; i < n; ++i) table[i] = static_cast<uint8_t>(i >> (bits - 8));
    return 1;
  }
  const double A = a * 0.01;
  const double B = b * 0.005;
  const double C = c * 0.01;
  const double E = e * 0.01;
  double K = 1.0;
  // Contrast examples: b = 50 gives B = 0.25 and K = 2; b = -100 gives K = 0, which flattens every
  // level to 0.5 (128); b = 100 gives the steep slope, a threshold at mid-gray.
  if (B == 0.5) K = kSteep;
  else if (B > 0) K = 0.5 / (0.5 - B);
  else if (B < 0) K = 2 * B + 1;
  double G = 1.0;
  if (d > 0) G = 1 + 0.1 * d;
  else if (d < 0) G = 1 / (1 - 0.1 * d);
  // R is the part of the scale left between the range ends and S the stretch; c = 10 with e = 0
  // gives R = 0.9 and S = 1 / 0.9, so levels at 0.9 or above reach 1 and map to 255.
  const double R = 1 + std::min(E, 0.0) - std::max(C, 0.0);
  const double S = R == 0 ? kSteep : (1 + std::min(C, 0.0) - std::max(E, 0.0)) / R;
  for (int i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / n;
    double v = (x + std::min(E, 0.0)) * S + std::max(E, 0.0) + A;
    v = (v - 0.5) * K + 0.5;
    // Negative values are raised from 0, so pow never sees a negative base; d = 5 gives G = 1.5
    // and the power 1 / 1.5, which lightens midtones.
    if (G != 1.0) v = std::pow(std::max(v, 0.0), 1 / G);
    if (v <= 0) table[i] = 0;
    else if (v > 1) table[i] = 255;
    else table[i] = static_cast<uint8_t>(255 * v + 0.5);
  }
  return 1;
}
