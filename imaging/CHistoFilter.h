// CHistoFilter: a tone filter with its own histogram, which it turns into a
// table: equalisation, contrast stretching, prescribed distributions and
// thresholding.
#pragma once

#include "CHistogram.h"
#include "CToneFilter.h"

class CHistoFilter : public CToneFilter {
public:
  CHistoFilter() = default;

  int HistoReset(CDib* source) { return m_histogram.Reset(source); }
  int HistoCount(const uint8_t* block, int32_t lines) { return m_histogram.Count(block, lines); }
  uint8_t CalcAutoThreshold() const { return m_histogram.CalcAutoThreshold(); }
  // The histogram's channel; CToneFilter::SetChannel sets the table's.
  void SetChannel(int16_t channel) { m_histogram.SetChannel(channel); }
  void SetHistoTable(const double* table) { m_histogram.SetTable(table); }
  void GetHistoTable(double* table) const { m_histogram.GetTable(table); }
  double* GetHistoTable() { return m_histogram.GetTable(); }

  void HistoAutoThreshold(uint8_t* threshold);
  void HistoEqualization();
  void HistoScaling();
  // Matching towards a linear distribution from p to q; 0 (table
  // unchanged) when that distribution is empty.
  int HistoLinearize(uint8_t p, uint8_t q);
  // Histogram matching towards the target distribution; 0 (table
  // unchanged) when the target's cumulative sum does not grow.
  int HistoPreScribe(const double* target);

private:
  CHistogram m_histogram;
};
