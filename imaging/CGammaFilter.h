// CGammaFilter: a tone filter whose table follows five tone parameters:
// a brightness offset (hundredths of full scale), b contrast (b / 200),
// c and e range ends (hundredths) and d gamma (steps of 0.1).
#pragma once

#include "CToneFilter.h"

class CGammaFilter : public CToneFilter {
public:
  CGammaFilter(int16_t a = 0, int16_t b = 0, int16_t c = 0, int16_t d = 0, int16_t e = 0);

  void SetToneAdjust(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e);
  void GetToneAdjust(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t& e) const;
  // True when all five parameters are 0, whatever the table holds.
  int IsDefault() const override;

  // Fills 2^bits entries with the tone curve; also the scanner's hardware
  // tables of more than 8 bits. 0 for bits outside 8 to 16.
  static int CalcTable(uint8_t* table, uint16_t bits, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e);

private:
  int16_t m_a = 0, m_b = 0, m_c = 0, m_d = 0, m_e = 0;
};
