#include "CRgbCorrect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kCurveValues = 3 * 256;
constexpr int kValues = kCurveValues + 9;
constexpr double kCurveScale = 4.0;         // input levels in quarter steps
constexpr double kMatrixScale = 1048576.0;  // the file's 1.0 is 256 times unity
constexpr double kStep = 0.00012208521548040532;  // 1 / 8191
constexpr int32_t kSaturation = 0x400000;   // sums from here on give 255

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The numbers of a colour-table file as "%s %f" reads them: a word of any
// length (ignored), then a number; reading stops at the end or at a word
// that no number follows.
std::vector<float> ReadValues(const std::string& text) {
  std::vector<float> values;
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (values.size() < static_cast<size_t>(kValues)) {
    while (p < end && IsSpace(*p)) ++p;
    if (p == end) break;
    while (p < end && *p != '\0' && !IsSpace(*p)) ++p;
    char* after = nullptr;
    const float value = std::strtof(p, &after);
    if (after == p) break;
    values.push_back(value);
    p = after;
  }
  return values;
}

// trunc(value x scale) when it is finite and within `limit`.
bool Scaled(float value, double scale, double limit, int32_t& out) {
  const double v = static_cast<double>(value) * scale;
  if (!std::isfinite(v) || std::fabs(v) > limit) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

CRgbCorrect::CRgbCorrect() { SetDefault(); }

void CRgbCorrect::SetDefault() {
  for (auto& curve : m_curves) {
    for (int i = 0; i < 256; ++i) curve[i] = 4 * i;
  }
  std::fill(std::begin(m_matrix), std::end(m_matrix), 0);
  m_matrix[0] = m_matrix[4] = m_matrix[8] = kUnity;
  SetGamma(1.0, 1.0);
  CheckIdentity();
}

void CRgbCorrect::CheckIdentity() {
  const int32_t* m = m_matrix;
  m_identity = m[0] == kUnity && m[4] == kUnity && m[8] == kUnity && m[1] == 0 && m[2] == 0 && m[3] == 0 &&
               m[5] == 0 && m[6] == 0 && m[7] == 0;
  BuildTerms();
}

int CRgbCorrect::Load(const char* fileName) {
  std::FILE* file = fileName ? std::fopen(fileName, "r") : nullptr;
  if (!file) return 0;
  std::string text(kMaxFileBytes, '\0');
  const size_t got = std::fread(&text[0], 1, text.size(), file);
  std::fclose(file);
  return LoadText(text.data(), got);
}

int CRgbCorrect::LoadText(const char* text, size_t length) {
  if (!text) return 0;
  const std::vector<float> values = ReadValues(std::string(text, std::min(length, kMaxFileBytes)));
  if (values.empty()) return 0;
  int32_t curves[kCurveValues];
  int32_t matrix[9];
  for (int i = 0; i < kValues; ++i) {
    const float value = values[std::min(static_cast<size_t>(i), values.size() - 1)];
    const bool ok = i < kCurveValues ? Scaled(value, kCurveScale, kMaxCurve, curves[i])
                                     : Scaled(value, kMatrixScale, INT32_MAX, matrix[i - kCurveValues]);
    if (!ok) return 0;
  }
  std::copy(curves, curves + kCurveValues, &m_curves[0][0]);
  std::copy(matrix, matrix + 9, m_matrix);
  CheckIdentity();
  return 1;
}

int CRgbCorrect::SetGamma(double gamma, double gain) {
  if (!(gamma > 0) || !(gain >= 0) || !std::isfinite(gamma) || !std::isfinite(gain)) return 0;
  m_gamma = gamma;
  m_gain = gain;
  double x = 0;
  for (int i = 0; i < kOutputEntries; ++i, x += kStep) {
    const double v = std::pow(std::clamp(x, 0.0, 1.0), 1 / gamma) * gain * 255;
    m_output[i] = v >= 255 ? 255 : static_cast<uint8_t>(v);
  }
  m_output[kOutputEntries] = 255;
  return 1;
}

void CRgbCorrect::BuildTerms() {
  for (int in = 0; in < 3; ++in) {
    for (int level = 0; level < 256; ++level) {
      for (int out = 0; out < 3; ++out) {
        const int64_t factor = m_identity ? (out == in ? kUnity : 0) : m_matrix[out * 3 + in];
        m_terms[in][level][out] = factor * m_curves[in][level];
      }
    }
  }
}

// Sums are kept in 64 bits: a file coefficient of 1.0 is 256 times unity,
// and three such terms pass 32 bits. A sum at or below 0 gives 0 (entry 0
// is 0 for every gamma), one from 0x400000 on gives 255 (the extra entry).
int CRgbCorrect::Convert(uint8_t* block, int32_t lines) {
  if (!m_picture || !block || m_picture->GetNBit() != 24) return 0;
  const int32_t width = m_picture->GetWidth();
  const int32_t stride = m_picture->GetLineByte();
  const uint8_t* output = m_output;
  auto map = [output](int64_t v) { return output[std::clamp<int64_t>(v, 0, kSaturation) >> 9]; };
  const int64_t(*red)[3] = m_terms[0];
  const int64_t(*green)[3] = m_terms[1];
  const int64_t(*blue)[3] = m_terms[2];
  for (int32_t y = 0; y < lines; ++y) {
    uint8_t* p = block + static_cast<size_t>(y) * stride;
    for (int32_t x = 0; x < width; ++x, p += 3) {
      const int64_t* r = red[p[2]];
      const int64_t* g = green[p[1]];
      const int64_t* b = blue[p[0]];
      p[0] = map(r[2] + g[2] + b[2]);
      p[1] = map(r[1] + g[1] + b[1]);
      p[2] = map(r[0] + g[0] + b[0]);
    }
  }
  return 1;
}
