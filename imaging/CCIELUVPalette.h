// CCIELUVPalette: chooses a 16- or 256-entry colour table for a 16-, 24- or
// 32-bit picture by looking at its colours in CIE L*u*v*, so that the
// picture can then be reduced with CColorReduce. Two methods, each three
// steps called in order: process_init, process_count per block,
// process_conclude (popularity over a 3-D histogram); process_init1,
// process_count1, process_conclude1 (samples of the colours' gamut).
#pragma once

#include "CDib.h"

#include <cstdint>
#include <vector>

class CCIELUVPalette {
public:
  // Error word of the last step.
  enum : int { kOk = 0, kWrongApplication = 1 };

  CCIELUVPalette();

  // `colours` 4 asks for 16 entries, 8 for 256. The steps take 16-, 24- and
  // 32-bit pictures with either; all but process_count also take an 8-bit
  // picture with 256 colours for 16 entries. Anything else: 0 and the
  // error word kWrongApplication.
  int process_init(CDib* picture, int16_t colours);
  int process_count(const uint8_t* block, int32_t lines, CDib* picture, int16_t colours);
  // Fills 16 or 256 entries: the darkest colours' mean, then the most
  // popular bins' means, white in the rest.
  int process_conclude(BmpRgbQuad* table, CDib* picture, int16_t colours);

  int process_init1(CDib* picture, int16_t colours);
  int process_count1(const uint8_t* block, int32_t lines, CDib* picture, int16_t colours);
  int process_conclude1(BmpRgbQuad* table, CDib* picture, int16_t colours);

  int GetErrCode() const { return m_error; }
  // "Wrong application of CIELUVPalette!" for kWrongApplication.
  static const char* GetErrText(int code);

protected:
  // LUVtoRGB rounded to bytes; 0 when red or green is not above 0, blue is
  // below 0, or any is above 255.5.
  static int LUVtorgb(double L, double u, double v, uint8_t& R, uint8_t& G, uint8_t& B);

private:
  struct Bin {
    double L = 0, u = 0, v = 0;  // sums
    int32_t count = 0;
  };
  struct Luv {
    double L, u, v;
  };

  bool Accepts(const CDib* picture, int16_t colours, bool indexed);
  template <typename Visit>
  static void ForEachPixel(const uint8_t* block, int32_t lines, const CDib& picture, Visit visit);
  void AddExtremes(double L, double u, double v);
  // The gamut candidates for 256 colours, with the L band from 70 to 85 cut
  // into slices of `bandSize` levels; at most `limit` are kept.
  std::vector<Luv> GamutCandidates(int bandSize, size_t limit) const;
  void AddSlice(int first, int last, int uCells, int vCells, std::vector<Luv>& out, size_t limit) const;

  int m_error = kOk;
  std::vector<Bin> m_bins;
  Bin m_dark;
  Luv m_minL{}, m_maxL{}, m_minU{}, m_maxU{}, m_minV{}, m_maxV{};
  double m_levelMinU[256] = {}, m_levelMaxU[256] = {}, m_levelMinV[256] = {}, m_levelMaxV[256] = {};
};
