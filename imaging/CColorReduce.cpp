/*
 * Converts a picture's lines in place to fewer bits per pixel. A Reset method checks the source
 * through Start, records the mode, channel and threshold, and makes the destination's header;
 * Convert then sends each block to the routine of that mode. Gray routines go through GrayLines,
 * which puts one gray byte a pixel into a scratch line before a lambda packs or copies it. Colour
 * routines go through IndexLines, which maps each pixel to the destination's table by
 * NearestColour. Each line is read whole into scratch before its output is written, and output
 * lines are no wider than input lines, so writing in place does not reach input not yet read.
 */
#include "CColorReduce.h"

#include "AllocZeroed.h"

#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The nearest colour of a picture's colour table: the platform's palette
// query on Windows, elsewhere the lowest index of the smallest squared RGB
// distance. The last answer is kept, since scanned lines repeat colours.
class NearestColour {
public:
  explicit NearestColour(CDib& picture) {
#ifdef _WIN32
    m_palette = picture.CreatePalette();
#else
    m_palette = picture.GetLogPalette(0);
#endif
  }
  ~NearestColour() {
#ifdef _WIN32
    if (m_palette) DeleteObject(m_palette);
#endif
  }
  NearestColour(const NearestColour&) = delete;
  NearestColour& operator=(const NearestColour&) = delete;

  bool IsReady() const { return m_palette != nullptr; }

  // The colour packs as red | green << 8 | blue << 16, at most 0xFFFFFF, so the starting
  // m_lastColour of UINT32_MAX matches no colour and the first call always searches. A run of 40
  // equal pixels costs one search.
  uint8_t Index(uint8_t red, uint8_t green, uint8_t blue) {
    const uint32_t colour = static_cast<uint32_t>(red) | green << 8 | blue << 16;
    if (colour != m_lastColour) {
      m_lastColour = colour;
      m_lastIndex = Search(red, green, blue);
    }
    return m_lastIndex;
  }

private:
#ifdef _WIN32
  uint8_t Search(uint8_t red, uint8_t green, uint8_t blue) const {
    // The platform gives the palette index nearest to the colour; a failed query (CLR_INVALID) is
    // taken as index 0.
    const UINT index = GetNearestPaletteIndex(m_palette, RGB(red, green, blue));
    return index == CLR_INVALID ? 0 : static_cast<uint8_t>(index);
  }
  HPALETTE m_palette = nullptr;
#else
  uint8_t Search(uint8_t red, uint8_t green, uint8_t blue) const {
    int best = 0;
    int32_t bestDistance = INT32_MAX;
    for (int i = 0; i < m_palette->palNumEntries; ++i) {
      const BmpPaletteEntry& e = m_palette->palPalEntry[i];
      const int32_t dr = e.peRed - red, dg = e.peGreen - green, db = e.peBlue - blue;
      const int32_t distance = dr * dr + dg * dg + db * db;
      // Strict less-than keeps the first of equal distances, so a tie goes to the lowest index;
      // the largest distance, 3 x 255 x 255 = 195075, fits int32_t easily.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
    return static_cast<uint8_t>(best);
  }
  const BmpLogPalette* m_palette = nullptr;
#endif
  uint32_t m_lastColour = UINT32_MAX;
  uint8_t m_lastIndex = 0;
};

// Sources whose converted lines are never longer than their own lines.
bool IsDirectColour(uint16_t bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Equal components return that component, so gray pixels keep their exact level; otherwise the
// weighted sum is truncated, not rounded.
uint8_t Luminance(uint8_t r, uint8_t g, uint8_t b) {
  if (r == g && g == b) return r;
  return static_cast<uint8_t>(0.17697 * r + 0.8124 * g + 0.01063 * b);
}

// Packs one flag byte a pixel into bits, most significant first.
void PackBits(const uint8_t* flags, uint8_t* out, int32_t pixels) {
  // Only whole groups of 8 flags are packed: with 21 pixels bytes 0 and 1 are written and the last
  // 5 flags are left out. Each flag must be 0 or 1, since it is shifted in as one bit.
  for (int32_t x = 0; x + 8 <= pixels; x += 8) {
    uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) byte = static_cast<uint8_t>(byte << 1 | flags[x + i]);
    out[x / 8] = byte;
  }
}

}  // namespace

void CColorReduce::GetRGB(const uint8_t* pixel, uint16_t bitCount, uint8_t& red, uint8_t& green, uint8_t& blue) {
  switch (bitCount) {
    case 4:
    case 8:
    case 24:
    case 32:
      // For 4- and 8-bit sources the caller passes the colour-table entry, whose bytes run blue,
      // green, red like a 24- or 32-bit pixel.
      blue = pixel[0];
      green = pixel[1];
      red = pixel[2];
      break;
    case 16: {
      // 16-bit pixels are read little-endian: bits 0 to 4 blue, 5 to 9 green, the bits above 9
      // red; word 0x7FFF gives 31, 31, 31.
      const uint16_t word = static_cast<uint16_t>(pixel[0] | pixel[1] << 8);
      blue = word & 0x1F;
      green = (word >> 5) & 0x1F;
      red = static_cast<uint8_t>(word >> 10);
      break;
    }
    default: break;
  }
}

uint8_t CColorReduce::GetGray(const uint8_t* pixel, uint16_t bitCount, int16_t channel) {
  uint8_t r = 0, g = 0, b = 0;
  GetRGB(pixel, bitCount, r, g, b);
  switch (channel) {
    case kLuminance: return Luminance(r, g, b);
    case kRed: return r;
    case kGreen: return g;
    case kBlue: return b;
    // The mean is truncated: 10, 20 and 31 give 61 / 3 = 20.
    case kMean: return r == g && g == b ? r : static_cast<uint8_t>((r + g + b) / 3);
    default: return 0;
  }
}

bool CColorReduce::Start(CDib* source, CDib* destination, Mode mode) {
  // Cleared first, so any refusal leaves Convert returning 0 rather than running the mode of an
  // earlier Reset.
  m_mode = -1;
  if (!source || !destination) return false;
  const uint16_t bits = source->GetNBit();
  // 1-bit sources fit no mode; a 4-bit source fits only kGray1From4, and indexed sources must also
  // carry a colour table.
  const bool fits = mode == kGray1From4 ? bits == 4 : IsDirectColour(bits);
  if (!fits || (bits <= 8 && !source->GetRgbQuad())) return false;
  m_source = source;
  m_destination = destination;
  m_mode = mode;
  return true;
}

int CColorReduce::Reset4Gray1(CDib* source, CDib* destination, int16_t channel, int16_t threshold) {
  m_channel = channel;
  m_threshold = threshold;
  m_sourceIsGray = source && source->IsGray8();
  if (!Start(source, destination, source && source->GetNBit() == 4 ? kGray1From4 : kGray1)) return 0;
  uint16_t xDpi = 0, yDpi = 0;
  source->GetDPI(&xDpi, &yDpi);
  // Rounded down to whole bytes of 8 pixels: width 103 gives 96, so a line holds 12 bytes and
  // PackBits writes no partial byte. Two colours with no table give the black and white ramp of
  // NewBmp.
  const int32_t width = source->GetWidth() / 8 * 8;
  return destination->NewBmp(1, source->GetHeight(), width, xDpi, yDpi, PaddedLineBytes(LineBytesOf(1, width)), 2,
                              nullptr);
}

int CColorReduce::Reset4Gray8(CDib* source, CDib* destination, int16_t channel) {
  m_channel = channel;
  m_sourceIsGray = source && source->IsGray8();
  if (!Start(source, destination, kGray8)) return 0;
  uint16_t xDpi = 0, yDpi = 0;
  source->GetDPI(&xDpi, &yDpi);
  return destination->NewPixelBmp(8, source->GetHeight(), source->GetWidth(), xDpi, yDpi);
}

int CColorReduce::Reset4RGB4(CDib* source, CDib* destination, const BmpRgbQuad* table) {
  if (!table || !Start(source, destination, kRGB4)) return 0;
  uint16_t xDpi = 0, yDpi = 0;
  source->GetDPI(&xDpi, &yDpi);
  // Rounded down to an even width so each output byte holds two pixels: 101 becomes 100.
  return destination->NewPixelBmp(4, source->GetHeight(), source->GetWidth() / 2 * 2, xDpi, yDpi, table);
}

// Without a table the channel of the last gray Reset stays, but whether the
// source is gray is always taken from this source.
int CColorReduce::Reset4RGB8(CDib* source, CDib* destination, const BmpRgbQuad* table) {
  if (!table) m_sourceIsGray = source && source->IsGray8();
  if (!Start(source, destination, table ? kRGB8 : kGray8)) return 0;
  uint16_t xDpi = 0, yDpi = 0;
  source->GetDPI(&xDpi, &yDpi);
  return destination->NewPixelBmp(8, source->GetHeight(), source->GetWidth(), xDpi, yDpi, table);
}

int CColorReduce::Convert(uint8_t* block, int32_t lines) {
  if (!block || m_mode < 0) return 0;
  switch (m_mode) {
    case kGray1From4: return RGB4toGray1(block, lines);
    case kGray1: return RGBtoGray1(block, lines);
    case kGray8: return RGBtoGray8(block, lines);
    case kRGB4: return RGBtoRGB4(block, lines);
    case kRGB8: return RGBtoRGB8(block, lines);
    default: return 0;
  }
}

// The gray value of each colour-table entry (4- and 8-bit sources).
void CColorReduce::TableLevels(uint8_t* levels) const {
  const uint16_t bits = m_source->GetNBit();
  const BmpRgbQuad* table = m_source->GetRgbQuad();
  const int colours = m_source->GetPalNColor();
  // For a gray 8-bit source, entry i gives level i directly; other tables are reduced by GetGray
  // with the chosen channel.
  for (int i = 0; i < colours; ++i) {
    levels[i] = m_sourceIsGray ? static_cast<uint8_t>(i)
                               : GetGray(reinterpret_cast<const uint8_t*>(table + i), bits, m_channel);
  }
}

void CColorReduce::GrayLine(const uint8_t* line, uint8_t* out, int32_t pixels, const uint8_t* levels) const {
  const uint16_t bits = m_source->GetNBit();
  if (bits == 8) {
    for (int32_t x = 0; x < pixels; ++x) out[x] = levels[line[x]];
  } else if (bits == 4) {
    // Even pixels take the high nibble and odd pixels the low: pixel 3 is byte 1 shifted by 0.
    for (int32_t x = 0; x < pixels; ++x) out[x] = levels[(line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
  } else {
    const int32_t step = bits / 8;
    for (int32_t x = 0; x < pixels; ++x) out[x] = GetGray(line + x * step, bits, m_channel);
  }
}

// Finds the gray level of every pixel of a line, then lets `store` write
// the line from its levels (which it may change).
template <typename Store>
int CColorReduce::GrayLines(uint8_t* block, int32_t lines, Store store) {
  // The destination's width is used, so for line art the pixels past the rounded width are not
  // read.
  const int32_t width = m_destination->GetWidth();
  const int32_t inStride = m_source->GetLineByte();
  const int32_t outStride = m_destination->GetLineByte();
  std::vector<uint8_t> values;
  if (!AllocZeroed(values, static_cast<size_t>(width) + 1)) return 0;
  uint8_t levels[256] = {};
  // Built once a block; GrayLine reads it only for 4- and 8-bit sources.
  TableLevels(levels);
  for (int32_t y = 0; y < lines; ++y) {
    GrayLine(block + static_cast<size_t>(y) * inStride, values.data(), width, levels);
    store(values.data(), block + static_cast<size_t>(y) * outStride, width);
  }
  return 1;
}

// The line-art conversions: the value of each pixel against the threshold,
// the tail of fewer than 8 pixels dropped.
int CColorReduce::RGBtoGray1(uint8_t* block, int32_t lines) {
  const int16_t threshold = m_threshold;
  return GrayLines(block, lines, [threshold](uint8_t* values, uint8_t* out, int32_t width) {
    // The scratch levels are overwritten with 0 or 1 flags before packing: with threshold 128,
    // level 129 sets the bit and 128 clears it.
    for (int32_t x = 0; x < width; ++x) values[x] = values[x] > threshold ? 1 : 0;
    PackBits(values, out, width);
  });
}

// A 4-bit source differs only in how GrayLine reads nibbles, so the same routine serves.
int CColorReduce::RGB4toGray1(uint8_t* block, int32_t lines) { return RGBtoGray1(block, lines); }

int CColorReduce::RGBtoGray8(uint8_t* block, int32_t lines) {
  // A gray 8-bit source already holds its level as its index, so the block stays as it is.
  if (m_sourceIsGray) return 1;
  return GrayLines(block, lines, [](const uint8_t* values, uint8_t* out, int32_t width) {
    std::memcpy(out, values, static_cast<size_t>(width));
  });
}

// Looks up the nearest destination colour of every pixel of a line, then
// lets `store` write the line's indices.
template <typename Store>
int CColorReduce::IndexLines(uint8_t* block, int32_t lines, Store store) {
  // The palette is made from the destination's colour table, the one given to Reset.
  NearestColour nearest(*m_destination);
  const int32_t width = m_destination->GetWidth();
  std::vector<uint8_t> indices;
  // Refused when the destination gives no palette or the scratch line cannot be allocated.
  if (!nearest.IsReady() || !AllocZeroed(indices, static_cast<size_t>(width) + 1)) return 0;
  const uint16_t bits = m_source->GetNBit();
  const int32_t step = bits / 8;
  const int32_t inStride = m_source->GetLineByte();
  const int32_t outStride = m_destination->GetLineByte();
  const auto* table = reinterpret_cast<const uint8_t*>(m_source->GetRgbQuad());
  for (int32_t y = 0; y < lines; ++y) {
    const uint8_t* line = block + static_cast<size_t>(y) * inStride;
    for (int32_t x = 0; x < width; ++x) {
      // 8-bit sources are looked up through their colour table at 4 bytes an entry; direct colour
      // pixels are read where they stand.
      const uint8_t* pixel = bits == 8 ? table + 4 * line[x] : line + x * step;
      uint8_t r = 0, g = 0, b = 0;
      GetRGB(pixel, bits, r, g, b);
      indices[x] = nearest.Index(r, g, b);
    }
    store(indices.data(), block + static_cast<size_t>(y) * outStride, width);
  }
  return 1;
}

int CColorReduce::RGBtoRGB8(uint8_t* block, int32_t lines) {
  return IndexLines(block, lines, [](const uint8_t* indices, uint8_t* out, int32_t width) {
    std::memcpy(out, indices, static_cast<size_t>(width));
  });
}

// Two pixels a byte, the first in the high nibble.
int CColorReduce::RGBtoRGB4(uint8_t* block, int32_t lines) {
  return IndexLines(block, lines, [](const uint8_t* indices, uint8_t* out, int32_t width) {
    // An odd last pixel would be dropped, which Reset4RGB4 avoids by making the width even.
    for (int32_t x = 0; x + 2 <= width; x += 2) out[x / 2] = static_cast<uint8_t>(indices[x] << 4 | (indices[x + 1] & 0x0F));
  });
}
