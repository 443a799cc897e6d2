#include "CHistoFilter.h"

#include <cmath>

namespace {

// ceil(255 x part / whole) as a table byte; counts set by a caller may be
// negative or not finite, so the result is held within 0 to 255.
uint8_t ScaledCeil(double part, double whole) {
  const double v = std::ceil(255 * part / whole);
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : static_cast<uint8_t>(v);
}

bool UsableSpan(double span) { return span != 0 && std::isfinite(span); }

}  // namespace

void CHistoFilter::HistoAutoThreshold(uint8_t* threshold) {
  const uint8_t t = CalcAutoThreshold();
  if (threshold) *threshold = t;
  ThresholdTable(t);
}

// A histogram with one occupied level is left alone as well: the formula
// would turn a uniform picture into a threshold at its level (all white).
void CHistoFilter::HistoEqualization() {
  const double* count = m_histogram.GetTable();
  double cumulative[256];
  cumulative[0] = count[0];
  int occupied = count[0] != 0;
  for (int i = 1; i < 256; ++i) {
    cumulative[i] = cumulative[i - 1] + count[i];
    occupied += count[i] != 0;
  }
  const double span = cumulative[255] - cumulative[0];
  if (!UsableSpan(span) || occupied < 2) return;
  for (int i = 0; i < 256; ++i) m_table[i] = ScaledCeil(cumulative[i] - cumulative[0], span);
}

// Levels below the lowest counted level map to 0, above the highest to 255.
void CHistoFilter::HistoScaling() {
  const double* count = m_histogram.GetTable();
  int lo = 0, hi = 255;
  while (lo < 256 && !(count[lo] > 0)) ++lo;
  while (hi >= 0 && !(count[hi] > 0)) --hi;
  if (lo >= hi) return;
  for (int i = 0; i < 256; ++i) {
    if (i < lo) m_table[i] = 0;
    else if (i > hi) m_table[i] = 255;
    else m_table[i] = ScaledCeil(i - lo, hi - lo);
  }
}

int CHistoFilter::HistoLinearize(uint8_t p, uint8_t q) {
  double target[256];
  CHistogram::CalcLinear(target, p, q);
  return HistoPreScribe(target);
}

int CHistoFilter::HistoPreScribe(const double* target) {
  double cumulative[256];
  cumulative[0] = target[0];
  for (int i = 1; i < 256; ++i) cumulative[i] = cumulative[i - 1] + target[i];
  const double span = cumulative[255] - cumulative[0];
  if (!UsableSpan(span)) return 0;
  uint8_t wanted[256];
  for (int i = 0; i < 256; ++i) wanted[i] = ScaledCeil(cumulative[i] - cumulative[0], span);

  HistoEqualization();
  uint8_t equalised[256];
  GetTable(equalised);
  int k = 0;
  for (int j = 0; j < 256; ++j) {
    while (k <= 254 && wanted[k + 1] < equalised[j]) ++k;
    m_table[j] = static_cast<uint8_t>(k);
  }
  return 1;
}
