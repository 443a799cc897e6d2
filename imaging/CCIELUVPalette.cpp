/*
 * Builds a colour table from a picture's colours in L*u*v*, by one of two three-step passes that
 * keep their state in the object between calls. The popularity pass adds each pixel's L, u, v to
 * one of 10000 histogram bins, or to a single dark bin below L 40. It then turns the dark mean and
 * the most popular bins' means into entries. The gamut pass records the colours with the smallest
 * and largest L, u and v, and the u, v envelope of each L level, and derives entries from these.
 * Each init step clears only its own pass's state, so it must come before that pass's counts.
 */
#include "CCIELUVPalette.h"

#include "CColorReduce.h"
#include "LuvConversion.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kBins = 10000;       // 50 along L, 20 along u, 10 along v
constexpr double kDarkL = 40.0;    // darker colours are pooled apart
constexpr double kNone = 1e100;
constexpr BmpRgbQuad kWhite = {255, 255, 255, 0};

// Maps a colour of L 40 or above to bin l * 200 + ub * 10 + vb, with u and v outside their spans
// falling into the end cells. For L 70, u 0, v 0: l = int(30 * 0.832) = 24, ub = int(150 * 0.045)
// = 6, vb = int(150 * 0.032) = 4, giving bin 4864. At L 100, l = int(49.9) = 49, so indexes stay
// below 10000.
int BinOf(double L, double u, double v) {
  const int l = std::min(49, static_cast<int>((L - kDarkL) * 0.8319467554076539));
  const int ub = u < -150 ? 0 : u >= 250 ? 19 : static_cast<int>((u + 150) * 0.045);
  const int vb = v < -150 ? 0 : v >= 100 ? 9 : static_cast<int>((v + 150) * 0.032);
  return l * 200 + ub * 10 + vb;
}

// L 50 gives level 128; anything above 99.9 gives 255, and other values are clamped to 0..255.
int LevelOf(double L) { return L > 99.9 ? 255 : std::clamp(static_cast<int>(L * 2.56), 0, 255); }

// Any value other than 8 gives 16, though Accepts lets only 4 and 8 through.
int Entries(int16_t colours) { return colours == 8 ? 256 : 16; }

// The blend weights of the 16-colour gamut table: L from the darkest
// (a = 12) to the brightest, u and v at a quarter or three quarters.
const int kBlends[16][3] = {{11, 1, 1}, {11, 3, 3}, {9, 1, 3}, {9, 3, 1}, {7, 1, 1}, {7, 1, 3},
                            {7, 3, 1},  {7, 3, 3},  {5, 1, 1}, {5, 1, 3}, {5, 3, 1}, {5, 3, 3},
                            {3, 1, 3},  {3, 3, 1},  {1, 1, 1}, {1, 3, 3}};

// Levels of the L bands of the 256-colour gamut table: below L 30 one
// colour a slice, up to 70 at most 2 x 2 cells, then the band whose slices
// shrink to fill the table, and above 85 the full cells.
constexpr int kDarkEnd = 76;     // 76 / 2.56 < 30
constexpr int kMiddleEnd = 179;  // 179 / 2.56 < 70
constexpr int kBandEnd = 217;    // 217 / 2.56 < 85
constexpr int kSliceLevels = 8;

}  // namespace

// The histogram is sized once here; process_init clears it in place rather than reallocating.
CCIELUVPalette::CCIELUVPalette() : m_bins(kBins) {}

const char* CCIELUVPalette::GetErrText(int code) {
  return code == kWrongApplication ? "Wrong application of CIELUVPalette!" : "";
}

int CCIELUVPalette::LUVtorgb(double L, double u, double v, uint8_t& R, uint8_t& G, uint8_t& B) {
  double r = 0, g = 0, b = 0;
  LUVtoRGB(L, u, v, r, g, b);
  // A NaN from the conversion also fails this test; on failure R, G and B keep their old values.
  if (!(r > 0 && g > 0 && b >= 0 && r <= 255.5 && g <= 255.5 && b <= 255.5)) return 0;
  R = static_cast<uint8_t>(r + 0.5);
  G = static_cast<uint8_t>(g + 0.5);
  B = static_cast<uint8_t>(b + 0.5);
  return 1;
}

// `indexed` admits the 8-bit case; the error word is set on every call, so it tells about the last
// step only.
bool CCIELUVPalette::Accepts(const CDib* picture, int16_t colours, bool indexed) {
  bool ok = false;
  if (picture) {
    const uint16_t bits = picture->GetNBit();
    ok = ((bits == 16 || bits == 24 || bits == 32) && (colours == 4 || colours == 8)) ||
         (indexed && bits == 8 && picture->GetRgbQuad() && colours == 4);
  }
  m_error = ok ? kOk : kWrongApplication;
  return ok;
}

// Walks `lines` rows of `width` pixels, each row GetLineByte bytes after the previous, so the
// padding at a row's end is skipped; step is 2, 3 or 4 bytes for the depths Accepts lets in here.
template <typename Visit>
void CCIELUVPalette::ForEachPixel(const uint8_t* block, int32_t lines, const CDib& picture, Visit visit) {
  const uint16_t bits = picture.GetNBit();
  const int32_t step = bits / 8;
  const int32_t width = picture.GetWidth();
  const int32_t stride = picture.GetLineByte();
  for (int32_t y = 0; y < lines; ++y) {
    const uint8_t* p = block + static_cast<size_t>(y) * stride;
    for (int32_t x = 0; x < width; ++x, p += step) {
      uint8_t r = 0, g = 0, b = 0;
      CColorReduce::GetRGB(p, bits, r, g, b);
      double L = 0, u = 0, v = 0;
      RGBtoLUV(r, g, b, L, u, v);
      visit(L, u, v);
    }
  }
}

// ---- popularity ----

int CCIELUVPalette::process_init(CDib* picture, int16_t colours) {
  if (!Accepts(picture, colours, true)) return 0;
  std::fill(m_bins.begin(), m_bins.end(), Bin{});
  m_dark = Bin{};
  return 1;
}

int CCIELUVPalette::process_count(const uint8_t* block, int32_t lines, CDib* picture, int16_t colours) {
  // Passes false for `indexed`, so an 8-bit picture that process_init accepted is refused here.
  if (!Accepts(picture, colours, false) || !block) return 0;
  ForEachPixel(block, lines, *picture, [this](double L, double u, double v) {
    // Bins hold sums, so a bin's mean is each sum divided by its count.
    Bin& bin = L < kDarkL ? m_dark : m_bins[static_cast<size_t>(BinOf(L, u, v))];
    bin.L += L;
    bin.u += u;
    bin.v += v;
    ++bin.count;
  });
  return 1;
}

// Bins past the table's room are merged, the least popular first, into the
// kept bin of the nearest mean L. Bins keep sums, so a merge adds them and
// the merged mean is the count-weighted mean of both.
int CCIELUVPalette::process_conclude(BmpRgbQuad* table, CDib* picture, int16_t colours) {
  if (!Accepts(picture, colours, true) || !table) return 0;
  std::vector<Bin> bins;
  // Only bins that got a pixel take part; the stable sort ranks by count, highest first, and keeps
  // equal counts in bin index order.
  std::copy_if(m_bins.begin(), m_bins.end(), std::back_inserter(bins), [](const Bin& b) { return b.count > 0; });
  std::stable_sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return a.count > b.count; });
  // One entry is held back for the dark mean, so 16 entries leave room for 15 bins.
  const size_t room = static_cast<size_t>(Entries(colours) - 1);
  // Each surplus bin, from the least popular up to index room, is merged into the kept bin whose
  // current mean L is nearest, so earlier merges shift the means that later ones see. With 16
  // entries and 20 bins, bins 19 down to 15 go into bins 0 to 14.
  for (size_t i = bins.size(); i-- > room;) {
    const double L = bins[i].L / bins[i].count;
    size_t nearest = 0;
    double best = kNone;
    for (size_t j = 0; j < room; ++j) {
      const double d = bins[j].L / bins[j].count - L;
      // A strict comparison, so on equal distance the earlier-ranked kept bin wins.
      if (d * d < best) {
        best = d * d;
        nearest = j;
      }
    }
    bins[nearest].L += bins[i].L;
    bins[nearest].u += bins[i].u;
    bins[nearest].v += bins[i].v;
    bins[nearest].count += bins[i].count;
  }
  if (bins.size() > room) bins.resize(room);

  int n = 0;
  // Entries are stored blue, green, red; a mean that does not convert is skipped, so later entries
  // move up and the freed slots end white.
  auto take = [&](const Bin& b) {
    uint8_t r = 0, g = 0, bl = 0;
    if (LUVtorgb(b.L / b.count, b.u / b.count, b.v / b.count, r, g, bl)) table[n++] = {bl, g, r, 0};
  };
  // The dark mean, when any pixel was darker than L 40, takes the first slot.
  if (m_dark.count > 0) take(m_dark);
  for (const Bin& b : bins) take(b);
  std::fill(table + n, table + Entries(colours), kWhite);
  return 1;
}

// ---- gamut ----

int CCIELUVPalette::process_init1(CDib* picture, int16_t colours) {
  if (!Accepts(picture, colours, true)) return 0;
  // The sentinels make the first colour replace every extreme; a level that gets no colour keeps
  // its minimum above its maximum, which AddSlice reads as empty.
  m_minL = m_minU = m_minV = {kNone, kNone, kNone};
  m_maxL = m_maxU = m_maxV = {-kNone, -kNone, -kNone};
  std::fill(std::begin(m_levelMinU), std::end(m_levelMinU), kNone);
  std::fill(std::begin(m_levelMinV), std::end(m_levelMinV), kNone);
  std::fill(std::begin(m_levelMaxU), std::end(m_levelMaxU), -kNone);
  std::fill(std::begin(m_levelMaxV), std::end(m_levelMaxV), -kNone);
  return 1;
}

// The first colour met keeps a smallest value, the last one a largest.
void CCIELUVPalette::AddExtremes(double L, double u, double v) {
  const Luv c = {L, u, v};
  if (L < m_minL.L) m_minL = c;
  if (L >= m_maxL.L) m_maxL = c;
  if (u < m_minU.u) m_minU = c;
  if (u >= m_maxU.u) m_maxU = c;
  if (v < m_minV.v) m_minV = c;
  if (v >= m_maxV.v) m_maxV = c;
  // The per-level envelopes feed only the slices of the 256-entry table.
  const int level = LevelOf(L);
  m_levelMinU[level] = std::min(m_levelMinU[level], u);
  m_levelMaxU[level] = std::max(m_levelMaxU[level], u);
  m_levelMinV[level] = std::min(m_levelMinV[level], v);
  m_levelMaxV[level] = std::max(m_levelMaxV[level], v);
}

int CCIELUVPalette::process_count1(const uint8_t* block, int32_t lines, CDib* picture, int16_t colours) {
  if (!Accepts(picture, colours, true)) return 0;
  // An indexed picture is measured from all 256 palette entries whatever `block` holds, so `block`
  // may be null here.
  if (picture->GetNBit() == 8) {
    const BmpRgbQuad* entries = picture->GetRgbQuad();
    for (int i = 0; i < 256; ++i) {
      double L = 0, u = 0, v = 0;
      RGBtoLUV(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue, L, u, v);
      AddExtremes(L, u, v);
    }
    return 1;
  }
  if (!block) return 0;
  ForEachPixel(block, lines, *picture, [this](double L, double u, double v) { AddExtremes(L, u, v); });
  return 1;
}

int CCIELUVPalette::process_conclude1(BmpRgbQuad* table, CDib* picture, int16_t colours) {
  if (!Accepts(picture, colours, true) || !table) return 0;
  if (Entries(colours) == 16) {
    BmpRgbQuad previous = kWhite;
    for (int k = 0; k < 16; ++k) {
      const int a = kBlends[k][0], b = kBlends[k][1], c = kBlends[k][2];
      // With a smallest L of 10, a largest of 94 and a = 5, L = (5 * 10 + 7 * 94) / 12 = 59. u and
      // v come from the colours with the extreme u and the extreme v.
      const double L = (a * m_minL.L + (12 - a) * m_maxL.L) / 12;
      const double u = (b * m_minU.u + (4 - b) * m_maxU.u) / 4;
      const double v = (c * m_minV.v + (4 - c) * m_maxV.v) / 4;
      uint8_t r = 0, g = 0, bl = 0;
      // An entry that does not convert repeats the previous one, which is white if the first
      // fails.
      if (LUVtorgb(L, u, v, r, g, bl)) previous = {bl, g, r, 0};
      table[k] = previous;
    }
    return 1;
  }
  // The band's slices shrink until the table would overflow; the last size
  // that still fits is used.
  int bandSize = kBandEnd - kMiddleEnd;
  // If even the widest size, 38 levels, reaches 256 candidates, the loop stops at once and that
  // size is used with the list cut at 256; if no size reaches it, size 1 is used. Each try
  // rebuilds the whole list.
  for (int size = bandSize; size >= 1; --size) {
    if (GamutCandidates(size, 256).size() >= 256) break;
    bandSize = size;
  }
  const std::vector<Luv> candidates = GamutCandidates(bandSize, 256);
  int n = 0;
  // Every candidate already converted in AddSlice, so the result is not checked here; the entries
  // come out ordered from dark slices to bright.
  for (const Luv& c : candidates) {
    uint8_t r = 0, g = 0, b = 0;
    LUVtorgb(c.L, c.u, c.v, r, g, b);
    table[n++] = {b, g, r, 0};
  }
  std::fill(table + n, table + 256, kWhite);
  return 1;
}

std::vector<CCIELUVPalette::Luv> CCIELUVPalette::GamutCandidates(int bandSize, size_t limit) const {
  // A u spread over 31 gives two cells across u; a v spread over 69 gives four, over 23 three,
  // otherwise one.
  const int uCells = m_maxU.u - m_minU.u > 31 ? 2 : 1;
  const int vCells = m_maxV.v - m_minV.v > 69 ? 4 : m_maxV.v - m_minV.v > 23 ? 3 : 1;
  std::vector<Luv> out;
  // Levels 0 to 76 form ten slices of up to 8 levels (0..7 through 72..76) with one cell each; the
  // middle band is capped at 2 x 2 cells, and the top band has five slices from 218 of up to 8
  // cells.
  for (int first = 0; first <= kDarkEnd; first += kSliceLevels) {
    AddSlice(first, std::min(first + kSliceLevels - 1, kDarkEnd), 1, 1, out, limit);
  }
  for (int first = kDarkEnd + 1; first <= kMiddleEnd; first += kSliceLevels) {
    AddSlice(first, std::min(first + kSliceLevels - 1, kMiddleEnd), std::min(uCells, 2), std::min(vCells, 2), out,
             limit);
  }
  for (int first = kMiddleEnd + 1; first <= kBandEnd; first += bandSize) {
    AddSlice(first, std::min(first + bandSize - 1, kBandEnd), uCells, vCells, out, limit);
  }
  for (int first = kBandEnd + 1; first <= 255; first += kSliceLevels) {
    AddSlice(first, std::min(first + kSliceLevels - 1, 255), uCells, vCells, out, limit);
  }
  return out;
}

// A slice whose middle lies between the darkest and the brightest colour
// gives the cell centres of its u, v envelope at its middle L, those that
// convert into range.
void CCIELUVPalette::AddSlice(int first, int last, int uCells, int vCells, std::vector<Luv>& out,
                              size_t limit) const {
  // For levels 0 to 7, L = 3.5 / 2.56, about 1.37.
  const double L = (first + last) / 2.0 / 2.56;
  if (L < m_minL.L || L > m_maxL.L) return;
  double u0 = kNone, u1 = -kNone, v0 = kNone, v1 = -kNone;
  for (int level = first; level <= last; ++level) {
    u0 = std::min(u0, m_levelMinU[level]);
    u1 = std::max(u1, m_levelMaxU[level]);
    v0 = std::min(v0, m_levelMinV[level]);
    v1 = std::max(v1, m_levelMaxV[level]);
  }
  // If no colour fell on any level of the slice, the sentinels stay crossed and nothing is added.
  if (u0 > u1 || v0 > v1) return;
  for (int i = 0; i < uCells; ++i) {
    // Only the inner loop tests the limit, but once `limit` candidates are held nothing more is
    // added.
    for (int j = 0; j < vCells && out.size() < limit; ++j) {
      // With two cells, u lies at a quarter and at three quarters of u0..u1.
      const double u = u0 + (2 * i + 1) * (u1 - u0) / (2 * uCells);
      const double v = v0 + (2 * j + 1) * (v1 - v0) / (2 * vCells);
      uint8_t r = 0, g = 0, b = 0;
      if (LUVtorgb(L, u, v, r, g, b)) out.push_back({L, u, v});
    }
  }
}
