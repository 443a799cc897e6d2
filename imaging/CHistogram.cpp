/*
 * Counts a picture's samples into 256 bins, one per level, then derives a threshold from them or
 * sets them against target distributions. Reset binds the picture and clears the bins. Each later
 * Count adds one block's samples, chosen by the picture's bit count, so Reset must come first. The
 * static Calc functions fill a caller's 256-entry array and touch no instance state.
 */
#include "CHistogram.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CHistogram::CHistogram() { ResetTable(); }

// Colour-mapped pictures are refused. A successful Reset drops the bins of any earlier picture.
int CHistogram::Reset(CDib* source) {
  if (!source || source->IsColourMapped()) return 0;
  m_source = source;
  ResetTable();
  return 1;
}

// Returns 0 before a successful Reset or for a null block. Counts add up across calls until the
// next Reset or ResetTable.
int CHistogram::Count(const uint8_t* block, int32_t lines) {
  if (!m_source || !block) return 0;
  switch (m_source->GetNBit()) {
    case 8: return CountGray8(block, lines);
    case 24: return Count24(block, lines);
    case 32: return Count32(block, lines);
    default: return 0;
  }
}

int CHistogram::CountGray8(const uint8_t* block, int32_t lines) {
  const int32_t lineBytes = m_source->GetLineByte();
  // Each of the first GetWByte bytes of a line is one level, and the padding after them is not
  // counted.
  const int32_t width = m_source->GetWByte();
  for (int32_t y = 0; y < lines; ++y) {
    const uint8_t* line = block + static_cast<size_t>(y) * lineBytes;
    for (int32_t x = 0; x < width; ++x) m_table[line[x]] += 1;
  }
  return 1;
}

int CHistogram::Count24(const uint8_t* block, int32_t lines) { return CountPixels(block, lines, 3); }
int CHistogram::Count32(const uint8_t* block, int32_t lines) { return CountPixels(block, lines, 4); }

// Pixels are blue, green, red (and a fourth byte). The luminance has no
// shortcut for equal components: white counts where the weights put it.
int CHistogram::CountPixels(const uint8_t* block, int32_t lines, int32_t pixelBytes) {
  // A channel outside 0 to 3 counts nothing but still returns success.
  if (m_channel < 0 || m_channel > 3) return 1;
  const int32_t lineBytes = m_source->GetLineByte();
  const int32_t width = m_source->GetWidth();
  // Example: channel 1 gives offset 2, the red byte of each blue, green, red pixel.
  const int32_t offset = 3 - m_channel;  // red is byte 2, green 1, blue 0
  for (int32_t y = 0; y < lines; ++y) {
    const uint8_t* p = block + static_cast<size_t>(y) * lineBytes;
    const uint8_t* const end = p + static_cast<size_t>(width) * pixelBytes;
    if (m_channel == 0) {
      for (; p < end; p += pixelBytes) {
        // The weights sum to 1, so only rounding could pass 255, and min holds it there. A pure
        // red pixel of 255 counts at level 45.
        m_table[static_cast<int>(std::min(255.0, 0.01063 * p[0] + 0.8124 * p[1] + 0.17697 * p[2]))] += 1;
      }
    } else {
      for (p += offset; p < end; p += pixelBytes) m_table[*p] += 1;
    }
  }
  return 1;
}

void CHistogram::SetTable(const double* table) { std::memcpy(m_table, table, sizeof m_table); }
void CHistogram::GetTable(double* table) const { std::memcpy(table, m_table, sizeof m_table); }
void CHistogram::ResetTable() { std::fill(std::begin(m_table), std::end(m_table), 0.0); }

uint8_t CHistogram::CalcAutoThreshold() const {
  double total = 0, weighted = 0;
  for (int i = 0; i < 256; ++i) {
    total += m_table[i];
    weighted += i * m_table[i];
  }
  // An empty histogram gives threshold 0.
  if (total == 0) return 0;
  const double mean = weighted / total;
  int low = 0, high = 255;
  double lowCount = 0, highCount = 0;
  // The threshold is the midpoint between the tallest bin below the mean and the tallest bin at or
  // above it. On ties the lower level wins. Example: peaks at 20 and 200 give 110. With no bin
  // below the mean, low stays 0.
  for (int i = 0; i < 256; ++i) {
    if (i < mean) {
      if (m_table[i] > lowCount) lowCount = m_table[i], low = i;
    } else if (m_table[i] > highCount) {
      highCount = m_table[i], high = i;
    }
  }
  return static_cast<uint8_t>((low + high) / 2);
}

void CHistogram::CalcLinear(double* out, double p, double q) {
  // The step is (q - p) / 255, so out[255] reaches q. For example, p 0 and q 255 give out[i] = i.
  const double step = (q - p) * 0.00392156862745098;
  out[0] = p;
  for (int i = 1; i < 256; ++i) out[i] = out[i - 1] + step;
}

void CHistogram::CalcGaussian(double* out, double p, double q) {
  for (int i = 0; i < 256; ++i) {
    // A bell curve with its peak of 1 at level p and width q, not normalised.
    const double z = (i - p) / q;
    out[i] = std::exp(-0.5 * z * z);
  }
}

void CHistogram::CalcExponential(double* out, double p, double q) {
  // Levels below q get 0.
  for (int i = 0; i < 256; ++i) out[i] = i >= q ? p * std::exp(-q * (i - p)) : 0.0;
}

void CHistogram::CalsRayleight(double* out, double p, double q) {
  for (int i = 0; i < 256; ++i) {
    const double z = (i - q) / p;
    // Zero below level q, then rising from 0 at q.
    out[i] = i >= q ? ((i - q) / (p * p)) * std::exp(-0.5 * z * z) : 0.0;
  }
}

void CHistogram::CalsHyperbolicCubicRoot(double* out, double p, double q) {
  const double scale = 3 * (std::cbrt(q) - std::cbrt(p));
  for (int i = 0; i < 256; ++i) {
    // Level 0 is always excluded, so the negative power is never taken of zero.
    out[i] = (i >= 1 && p <= i && i <= q) ? std::pow(static_cast<double>(i), -2.0 / 3.0) / scale : 0.0;
  }
}

void CHistogram::CalcHyperbolicLog(double* out, double p, double q) {
  const double span = std::log(q) - std::log(p);
  // Each level from max(1, p) to q gets 1 / (i (log q - log p)), and every other level gets 0.
  for (int i = 0; i < 256; ++i) out[i] = (i >= 1 && p <= i && i <= q) ? 1 / (i * span) : 0.0;
}
