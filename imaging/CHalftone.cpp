/*
 * Holds the built-in threshold patterns packed one after another in one table, with their names in
 * a zero-separated list, and a current pattern copied into a fixed 8 x 8 store. SetPattern loads
 * that store and marks the tiled rows stale; Reset creates the destination and restarts at pattern
 * row 1; each Convert first rebuilds the tiled rows if they are stale, then dithers every line of
 * the block in place, advancing one pattern row per line so the pattern carries on across blocks.
 * Output lines are written over the input in the same block: each output line is no longer than
 * its input line and starts no later, so every output byte is stored after the input it comes from
 * has been read.
 */
#include "CHalftone.h"

#include "AllocZeroed.h"
#include "NameList.h"

#include <cstring>

const int16_t CHalftone::Count = 12;

const char CHalftone::PatternNames[120] =
    "Checkerboard\0Honeycomb\0Dark Mesh\0Light Mesh\0Diamond\0Ripple\0Short Block\0Tall Block\0Diagonal\0"
    "Needlepoint\0Stripe\0Speckle\0";

// Per pattern in id order: its size N as a little-endian 16-bit value, then
// N x N thresholds row by row.
const uint8_t CHalftone::Patterns[339] = {
    // Checkerboard
    8, 0,
    244, 158, 140, 209, 35, 102, 82, 13,
    253, 217, 239, 252, 2, 18, 30, 0,
    249, 248, 201, 251, 3, 41, 8, 4,
    225, 177, 192, 233, 23, 56, 66, 49,
    32, 91, 72, 10, 206, 129, 149, 241,
    2, 15, 26, 0, 252, 236, 213, 253,
    3, 38, 6, 4, 251, 196, 246, 249,
    21, 52, 60, 45, 221, 167, 186, 229,
    // Honeycomb
    8, 0,
    242, 255, 212, 229, 64, 0, 213, 136,
    45, 66, 191, 26, 10, 227, 155, 81,
    0, 84, 156, 8, 243, 173, 99, 27,
    119, 101, 139, 138, 195, 117, 46, 255,
    255, 46, 117, 195, 138, 139, 101, 119,
    27, 99, 173, 243, 8, 156, 84, 0,
    81, 155, 227, 10, 26, 191, 66, 45,
    136, 213, 0, 64, 229, 212, 255, 242,
    // Dark Mesh
    6, 0,
    52, 67, 133, 130, 145, 138,
    28, 77, 202, 125, 154, 236,
    102, 86, 185, 115, 166, 175,
    135, 132, 67, 142, 131, 52,
    236, 202, 77, 149, 128, 28,
    175, 185, 92, 160, 121, 109,
    // Light Mesh
    6, 0,
    69, 49, 235, 123, 209, 223,
    0, 35, 241, 5, 192, 255,
    14, 24, 246, 9, 164, 252,
    216, 230, 42, 201, 84, 57,
    255, 241, 30, 181, 5, 0,
    252, 246, 19, 148, 9, 14,
    // Diamond
    5, 0,
    125, 80, 188, 248, 143,
    36, 187, 48, 12, 128,
    212, 0, 4, 96, 20,
    68, 242, 56, 28, 255,
    157, 112, 155, 252, 227,
    // Ripple
    5, 0,
    57, 178, 198, 191, 165,
    206, 58, 48, 214, 68,
    38, 156, 80, 8, 144,
    221, 18, 28, 227, 87,
    123, 135, 101, 112, 212,
    // Short Block
    4, 0,
    242, 255, 212, 229,
    45, 66, 191, 26,
    0, 84, 156, 8,
    119, 101, 139, 138,
    // Tall Block
    4, 0,
    165, 179, 139, 150,
    45, 189, 126, 34,
    56, 202, 114, 21,
    68, 215, 96, 85,
    // Diagonal
    4, 0,
    156, 12, 233, 204,
    24, 64, 213, 168,
    77, 106, 186, 23,
    124, 139, 52, 76,
    // Needlepoint
    3, 0,
    199, 59, 176,
    103, 224, 128,
    154, 80, 104,
    // Stripe
    2, 0,
    36, 160,
    40, 240,
    // Speckle
    2, 0,
    228, 104,
    40, 160,
};

namespace {

// The id just after the built-in ids 0 to 11: the stored user pattern.
constexpr int kUserId = 12;

// The built-in pattern of an id (0 to 11): its size and first threshold.
const uint8_t* BuiltInPattern(int id, int16_t& size) {
  // Walks the packed table: id 1 skips 2 + N x N bytes of pattern 0. The walk has no end test, so
  // the id must already lie in 0 to 11.
  const uint8_t* p = CHalftone::Patterns;
  for (int i = 0;; ++i) {
    size = static_cast<int16_t>(p[0] | p[1] << 8);
    if (i == id) return p + 2;
    p += 2 + size * size;
  }
}

}  // namespace

int CHalftone::LoadPattern(int id, uint8_t* buffer, int16_t& size) {
  if (id < 0 || id > kUserId) return 0;
  // Neither the buffer nor size is touched, so whatever pattern the caller already holds stays in
  // place.
  if (id == kUserId) return 1;
  const uint8_t* pattern = BuiltInPattern(id, size);
  std::memcpy(buffer, pattern, static_cast<size_t>(size * size));
  return 1;
}

int CHalftone::LoadPattern(const char* name, uint8_t* buffer, int16_t& size) {
  return LoadPattern(GetPatternID(name), buffer, size);
}

int16_t CHalftone::EnumPattern(char* buffer) {
  // Copies all 120 bytes, separators included, so the buffer must hold 120 bytes.
  if (buffer) std::memcpy(buffer, PatternNames, sizeof PatternNames);
  return Count;
}

int16_t CHalftone::GetPatternID(const char* name) {
  return static_cast<int16_t>(FindListName(PatternNames, name));
}

int CHalftone::GetPatternName(int id, char* buffer) {
  const char* name = ListNameAt(PatternNames, id);
  if (buffer) std::strcpy(buffer, name ? name : "");
  return name ? 1 : 0;
}

int CHalftone::SetPattern(int id) {
  // Seeded with the current size so that id 12, which leaves size alone, keeps the stored
  // pattern's size.
  int16_t size = m_size;
  if (!LoadPattern(id, m_store, size)) return 0;
  m_size = size;
  m_id = static_cast<int16_t>(id);
  // The tiled rows are rebuilt on the next Convert; m_row is kept and clamped there if the new
  // pattern is smaller.
  m_rowsValid = false;
  return 1;
}

int CHalftone::SetPattern(const char* name) { return SetPattern(GetPatternID(name)); }

int CHalftone::SetPattern(const uint8_t* thresholds, int16_t size) {
  if (!thresholds || size < 1 || size > kMaxSize) return 0;
  std::memcpy(m_store, thresholds, static_cast<size_t>(size * size));
  m_size = size;
  m_id = kUserId;
  m_rowsValid = false;
  return 1;
}

int16_t CHalftone::GetPattern(uint8_t* buffer) const {
  if (buffer) std::memcpy(buffer, m_store, static_cast<size_t>(m_size * m_size));
  return m_size;
}

int CHalftone::Reset(CDib* source, CDib* destination) {
  // Every picture starts at the first pattern row.
  m_row = 1;
  m_source = source;
  m_destination = destination;
  m_rowsValid = false;
  if (!source || !destination) return 0;
  const bool gray = source->IsGray8();
  const uint16_t bits = gray ? 1 : 4;
  // A gray source packs 8 pixels a byte, a colour one 2: a width of 1003 becomes 1000 for gray and
  // 1002 for colour, so the converters never handle a partial byte.
  const int32_t width = source->GetWidth() & (gray ? ~7 : ~1);
  uint16_t xDpi = 0, yDpi = 0;
  source->GetDPI(&xDpi, &yDpi);
  return destination->NewBmp(bits, source->GetHeight(), width, xDpi, yDpi,
                             PaddedLineBytes(LineBytesOf(bits, width)), PaletteColoursOf(bits), nullptr);
}

// Tiles every pattern row over the source width once, so that the per-pixel
// loops read one threshold per pixel with no wrapping.
bool CHalftone::BuildRows() {
  const int32_t width = m_source->GetWidth();
  const size_t n = static_cast<size_t>(m_size);
  // One tiled row per pattern row, N x width bytes in all.
  if (!AllocZeroed(m_rows, n * static_cast<size_t>(width))) return false;
  for (size_t r = 0; r < n; ++r) {
    uint8_t* row = m_rows.data() + r * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) row[x] = m_store[r * n + static_cast<size_t>(x) % n];
  }
  // Example: after row 7 of an 8 x 8 pattern, switching to a 4 x 4 pattern restarts at row 1.
  if (m_row > m_size) m_row = 1;
  m_rowsValid = true;
  return true;
}

const uint8_t* CHalftone::RowThresholds() {
  return m_rows.data() + static_cast<size_t>(m_row - 1) * static_cast<size_t>(m_source->GetWidth());
}

// Cycles 1, 2, ..., m_size, 1, ...
void CHalftone::NextRow() { m_row = m_row >= m_size ? 1 : m_row + 1; }

int CHalftone::Convert(uint8_t* block, int32_t lines) {
  // m_size starts at 0, so nothing is converted until a pattern has been set.
  if (!m_source || !m_destination || !block || m_size < 1) return 0;
  if (!m_rowsValid && !BuildRows()) return 0;
  // Tested before the bit count because a gray picture and a colour-mapped picture both have 8
  // bits.
  if (m_source->IsGray8()) return ConvertGray8(block, lines);
  switch (m_source->GetNBit()) {
    case 4: return Convert4(block, lines);
    case 8: return Convert8(block, lines);
    case 24: return Convert24(block, lines);
    default: return 0;
  }
}

// Bit set (most significant first) where the pixel is above its threshold.
int CHalftone::ConvertGray8(uint8_t* block, int32_t lines) {
  const size_t inStride = static_cast<size_t>(m_source->GetLineByte());
  const int32_t outStride = m_destination->GetLineByte();
  // Exact, since Reset rounded the width down to a multiple of 8.
  const int32_t outBytes = m_destination->GetWidth() / 8;
  for (int32_t y = 0; y < lines; ++y) {
    const uint8_t* in = block + y * inStride;
    uint8_t* out = block + static_cast<size_t>(y) * outStride;
    const uint8_t* t = RowThresholds();
    for (int32_t k = 0; k < outBytes; ++k, in += 8, t += 8) {
      // A strict comparison: pixel 128 against threshold 128 gives 0, pixel 129 gives 1.
      out[k] = static_cast<uint8_t>((in[0] > t[0]) << 7 | (in[1] > t[1]) << 6 | (in[2] > t[2]) << 5 |
                                    (in[3] > t[3]) << 4 | (in[4] > t[4]) << 3 | (in[5] > t[5]) << 2 |
                                    (in[6] > t[6]) << 1 | (in[7] > t[7]));
    }
    // Zeroes the padding bytes up to the line size.
    std::memset(out + outBytes, 0, static_cast<size_t>(outStride - outBytes));
    NextRow();
  }
  return outStride;
}

// Eight colours in a nibble: bit 0 blue, bit 1 green, bit 2 red above the
// pixel's threshold; two pixels a byte, the first in the high nibble.
template <typename PixelColour>
int CHalftone::ConvertColour(uint8_t* block, int32_t lines, PixelColour colourOf) {
  const size_t inStride = static_cast<size_t>(m_source->GetLineByte());
  const int32_t outStride = m_destination->GetLineByte();
  const int32_t pairs = m_destination->GetWidth() / 2;
  for (int32_t y = 0; y < lines; ++y) {
    const uint8_t* in = block + y * inStride;
    uint8_t* out = block + static_cast<size_t>(y) * outStride;
    const uint8_t* t = RowThresholds();
    for (int32_t k = 0; k < pairs; ++k, t += 2) {
      const uint8_t* first = colourOf(in, 2 * k);
      const uint8_t* second = colourOf(in, 2 * k + 1);
      // All three channels of a pixel share its threshold: blue 200, green 50, red 100 against 90
      // give 1 | 0 | 4 = 5.
      const int high = (first[0] > t[0]) | (first[1] > t[0]) << 1 | (first[2] > t[0]) << 2;
      const int low = (second[0] > t[1]) | (second[1] > t[1]) << 1 | (second[2] > t[1]) << 2;
      out[k] = static_cast<uint8_t>(high << 4 | low);
    }
    // Zeroes the padding bytes after the packed pairs.
    std::memset(out + pairs, 0, static_cast<size_t>(outStride - pairs));
    NextRow();
  }
  return outStride;
}

int CHalftone::Convert24(uint8_t* block, int32_t lines) {
  return ConvertColour(block, lines, [](const uint8_t* line, int32_t x) { return line + 3 * x; });
}

int CHalftone::Convert8(uint8_t* block, int32_t lines) {
  // Palette entries are read as 4 bytes each, blue first, the order the colour comparisons expect.
  const auto* table = reinterpret_cast<const uint8_t*>(m_source->GetRgbQuad());
  if (!table) return 0;
  return ConvertColour(block, lines, [table](const uint8_t* line, int32_t x) { return table + 4 * line[x]; });
}

int CHalftone::Convert4(uint8_t* block, int32_t lines) {
  const auto* table = reinterpret_cast<const uint8_t*>(m_source->GetRgbQuad());
  if (!table) return 0;
  return ConvertColour(block, lines, [table](const uint8_t* line, int32_t x) {
    // An even x takes the high nibble of byte x / 2, an odd x the low one: x = 5 reads line[2] &
    // 0x0F.
    const int index = x & 1 ? line[x >> 1] & 0x0F : line[x >> 1] >> 4;
    return table + 4 * index;
  });
}
