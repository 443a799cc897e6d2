/*
 * Corrects 24-bit pixel blocks of a picture through per-channel lookup tables and an optional 3 x
 * 3 colour matrix, and saves and loads these settings. Reset binds the picture, held by pointer
 * and not owned, and must come before Convert, which runs filters 1 upward over the block and then
 * the matrix. Filter 0 takes no part in Reset, Convert, Write or Read; only ReadData, GetValue and
 * the table accessors reach it. Tables come either as raw bytes followed by a matrix flag, or as a
 * text list of control points that are turned into curves.
 */
#include "CColorCalibrate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTableBytes = 256;
constexpr int kMatrixBytes = 9 * sizeof(double);  // little-endian on every target

// Keeps reading until `n` bytes have arrived; a read that returns 0 or less fails the whole call
// and leaves the buffer partly filled.
bool ReadFully(ImageFile& file, void* buffer, size_t n) {
  auto* p = static_cast<uint8_t*>(buffer);
  size_t total = 0;
  while (total < n) {
    const int64_t got = file.Read(p + total, n - total);
    if (got <= 0) return false;
    total += static_cast<size_t>(got);
  }
  return true;
}

// Truncates rather than rounds, so 12.9 gives 12, and holds the result to 0..255; a NaN fails the
// first test and gives 0.
uint8_t HeldByte(double v) { return !(v > 0) ? 0 : v >= 255 ? 255 : static_cast<uint8_t>(v); }

struct Point {
  double x, colour[3];
};

// The lines of the text form, without their line ends.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Looping while start <= size makes a trailing newline give a last empty line and empty text
  // give one empty line, so the result is never empty and lines[0] always exists.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Reads x and then three colour values, each after optional whitespace; a missing field refuses
// the line, and anything after the fourth number is ignored.
bool ParsePoint(const std::string& line, Point& point) {
  const char* p = line.c_str();
  double* fields[4] = {&point.x, &point.colour[0], &point.colour[1], &point.colour[2]};
  for (double* field : fields) {
    char* end = nullptr;
    *field = std::strtod(p, &end);
    if (end == p) return false;
    p = end;
  }
  return true;
}

// Entry j of one colour's curve: stepping to the next point once the
// current x falls below j, the x on the line through the previous and the
// current point at the colour value j (the current x where both points
// have the same colour value).
void DrawCurve(const std::vector<Point>& points, int colour, uint8_t* table) {
  // The previous point starts at 0, 0, and at most one point is passed per entry. With a single
  // point at x 128, colour 255, entry 10 gives 128 / 255 * 10 + 0.5 = 5.52, stored as 5.
  double xp = 0, yp = 0;
  double xc = points[0].x, yc = points[0].colour[colour];
  size_t next = 1;
  for (int j = 0; j < 256; ++j) {
    if (xc < j && next < points.size()) {
      xp = xc;
      yp = yc;
      xc = points[next].x;
      yc = points[next].colour[colour];
      ++next;
    }
    const double x = yc == yp ? xc : xp + (xc - xp) / (yc - yp) * (j - yp);
    table[j] = HeldByte(std::min(255.0, x + 0.5));
  }
}

}  // namespace

CColorCalibrate::CColorCalibrate() {
  for (int k = 0; k < kFilters; ++k) m_filters[k].SetChannel(static_cast<int16_t>(k));
}

int CColorCalibrate::Reset(CDib* picture) {
  if (!picture) return 0;
  m_picture = picture;
  for (int k = 1; k < kFilters; ++k) m_filters[k].Reset(picture);
  return 1;
}

int CColorCalibrate::Convert(uint8_t* block, int32_t lines) {
  // Refuses without a prior Reset, without a block, or for a picture that is not 24 bits deep.
  if (!m_picture || !block || m_picture->GetNBit() != 24) return 0;
  for (int k = 1; k < kFilters; ++k) m_filters[k].Convert(block, lines);
  // The identity is skipped; IsIdentity dereferences m_matrix, so it needs the matrix to be set,
  // which this test checks first.
  if (m_matrix && !IsIdentity()) ApplyMatrix(block, lines);
  return 1;
}

bool CColorCalibrate::IsIdentity() const {
  const Matrix& m = *m_matrix;
  return m[0] == 1.0 && m[4] == 1.0 && m[8] == 1.0 && m[1] == 0.0 && m[2] == 0.0 && m[3] == 0.0 && m[5] == 0.0 &&
         m[6] == 0.0 && m[7] == 0.0;
}

// Pixels are stored blue, green, red; the matrix rows give red, green and blue from (r, g, b). A
// factor of 1.2 on a red of 220 gives 264, held at 255.
void CColorCalibrate::ApplyMatrix(uint8_t* block, int32_t lines) const {
  const Matrix& m = *m_matrix;
  const int32_t width = m_picture->GetWidth();
  const int32_t stride = m_picture->GetLineByte();
  for (int32_t y = 0; y < lines; ++y) {
    uint8_t* p = block + static_cast<size_t>(y) * stride;
    for (int32_t x = 0; x < width; ++x, p += 3) {
      const double b = p[0], g = p[1], r = p[2];
      p[2] = HeldByte(m[0] * r + m[1] * g + m[2] * b);
      p[1] = HeldByte(m[3] * r + m[4] * g + m[5] * b);
      p[0] = HeldByte(m[6] * r + m[7] * g + m[8] * b);
    }
  }
}

int CColorCalibrate::SetGammaTable(const uint8_t* table, int16_t filter) {
  if (!table || filter < 0 || filter >= kFilters) return 0;
  m_filters[filter].SetTable(table);
  return 1;
}

int CColorCalibrate::GetTable(uint8_t* table, int16_t filter) const {
  if (!table || filter < 0 || filter >= kFilters) return 0;
  m_filters[filter].GetTable(table);
  return 1;
}

uint8_t* CColorCalibrate::GetGamma(int16_t filter) {
  return filter < 0 || filter >= kFilters ? nullptr : m_filters[filter].GetTable();
}

void CColorCalibrate::GetValue(uint8_t* values, int16_t level) const {
  for (int k = 0; k < kFilters; ++k) {
    uint8_t table[kTableBytes];
    m_filters[k].GetTable(table);
    // `level` is masked to a byte, so 300 reads entry 44 and -1 reads entry 255; `values` needs
    // one byte per filter.
    values[k] = table[level & 0xFF];
  }
}

void CColorCalibrate::SetMatrix(const double* values) {
  // The first call starts from the identity, so a null `values` switches the matrix on without
  // changing it.
  if (!m_matrix) m_matrix = Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (values) std::copy(values, values + 9, m_matrix->begin());
}

int CColorCalibrate::Write(ImageFile& file) {
  for (int k = 1; k < kFilters; ++k) {
    if (!m_filters[k].Write(file)) return 0;
  }
  const uint8_t hasMatrix = m_matrix ? 1 : 0;
  if (!file.Write(&hasMatrix, 1)) return 0;
  return !m_matrix || file.Write(m_matrix->data(), kMatrixBytes) ? 1 : 0;
}

int CColorCalibrate::Read(ImageFile& file) {
  uint8_t tables[3][kTableBytes];
  uint8_t hasMatrix = 0;
  // Everything is read into locals before any table or the matrix changes, so a short file leaves
  // the object as it was.
  if (!ReadFully(file, tables, sizeof tables) || !ReadFully(file, &hasMatrix, 1)) return 0;
  Matrix matrix = m_matrix.value_or(Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1});
  // Any nonzero flag means a matrix follows; with a flag of 0 the current matrix is kept, not
  // cleared.
  if (hasMatrix && !ReadFully(file, matrix.data(), kMatrixBytes)) return 0;
  for (int k = 1; k < kFilters; ++k) m_filters[k].SetTable(tables[k - 1]);
  if (hasMatrix) m_matrix = matrix;
  return 1;
}

int CColorCalibrate::ReadData(ImageFile& file) {
  // Reads from the start of the file, up to kMaxTextBytes; the first failed or empty read ends the
  // text.
  std::string text(kMaxTextBytes, '\0');
  if (!file.Seek(0, ImageFile::From::Begin)) return 0;
  size_t length = 0;
  while (length < text.size()) {
    const int64_t got = file.Read(&text[length], text.size() - length);
    if (got <= 0) break;
    length += static_cast<size_t>(got);
  }
  text.resize(length);
  const std::vector<std::string> lines = LinesOf(text);
  char* end = nullptr;
  // The first line must begin with a count from 1 to kMaxPoints, and at least that many lines must
  // follow; a count of 2 followed by one point line gives two lines and is refused. Extra lines
  // are ignored.
  const long count = std::strtol(lines[0].c_str(), &end, 10);
  if (end == lines[0].c_str() || count < 1 || count > kMaxPoints || lines.size() <= static_cast<size_t>(count)) {
    return 0;
  }
  std::vector<Point> points(static_cast<size_t>(count));
  // All points are parsed before any table is set, so a refused text leaves the previous tables in
  // place.
  for (long i = 0; i < count; ++i) {
    if (!ParsePoint(lines[static_cast<size_t>(i) + 1], points[static_cast<size_t>(i)])) return 0;
  }
  uint8_t curves[3][kTableBytes];
  for (int c = 0; c < 3; ++c) DrawCurve(points, c, curves[c]);
  // The first colour goes to filter 1, the second to filters 2 and 0, and the third to filter 3;
  // the matrix is not touched.
  m_filters[1].SetTable(curves[0]);
  m_filters[2].SetTable(curves[1]);
  m_filters[0].SetTable(curves[1]);
  m_filters[3].SetTable(curves[2]);
  return 1;
}
