/*
 * Maps bytes in place through a 256-entry table. Reset binds the picture, and Convert picks a
 * routine by bit depth. Each routine hands MapLines an offset and a step: every byte for gray
 * lines and kAll, and otherwise every third or fourth byte from the chosen channel's position. The
 * Calc functions build tables, and Append chains one table after another.
 */
#include "CToneFilter.h"

#include <cstring>

CToneFilter::CToneFilter() { CalcDefault(m_table); }

int CToneFilter::Reset(CDib* source) {
  if (!source || source->IsColourMapped()) return 0;
  m_source = source;
  return 1;
}

int CToneFilter::IsDefault() const {
  for (int i = 0; i < 256; ++i) {
    if (m_table[i] != i) return 0;
  }
  return 1;
}

int CToneFilter::Convert(uint8_t* block, int32_t lines) {
  // An off channel or an identity table leaves the block untouched and returns 1, even without
  // Reset; IsDefault scans all 256 entries on each call.
  if (m_channel == kOff || IsDefault()) return 1;
  if (!m_source || !block) return 0;
  switch (m_source->GetNBit()) {
    case 8: return ConvertGray8(block, lines);
    case 24: return Convert24(block, lines);
    case 32: return Convert32(block, lines);
    default: return 0;
  }
}

void CToneFilter::MapLines(uint8_t* block, int32_t lines, int32_t offset, int32_t step) const {
  const int32_t lineBytes = m_source->GetLineByte();
  // Only pixel bytes are mapped; the padding at the line's end is kept.
  const int32_t used = m_source->GetWByte();
  const uint8_t* table = m_table;
  for (int32_t y = 0; y < lines; ++y) {
    uint8_t* line = block + static_cast<size_t>(y) * lineBytes;
    uint8_t* const end = line + used;
    if (step == 1) {
      for (uint8_t* p = line; p < end; ++p) *p = table[*p];
    } else {
      for (uint8_t* p = line + offset; p < end; p += step) *p = table[*p];
    }
  }
}

int CToneFilter::ConvertGray8(uint8_t* block, int32_t lines) {
  MapLines(block, lines, 0, 1);
  return 1;
}

int CToneFilter::Convert24(uint8_t* block, int32_t lines) { return MapChannel(block, lines, 3); }

int CToneFilter::Convert32(uint8_t* block, int32_t lines) { return MapChannel(block, lines, 4); }

// Blue, green, red are the first three bytes of a pixel.
int CToneFilter::MapChannel(uint8_t* block, int32_t lines, int32_t pixelBytes) const {
  switch (m_channel) {
    // kAll maps every byte, so a 32-bit pixel's fourth byte is mapped as well.
    case kAll: MapLines(block, lines, 0, 1); return 1;
    case kRed: MapLines(block, lines, 2, pixelBytes); return 1;
    case kGreen: MapLines(block, lines, 1, pixelBytes); return 1;
    case kBlue: MapLines(block, lines, 0, pixelBytes); return 1;
    default: return 0;
  }
}

void CToneFilter::SetTable(const uint8_t* table) { std::memcpy(m_table, table, 256); }

void CToneFilter::GetTable(uint8_t* table) const { std::memcpy(table, m_table, 256); }

void CToneFilter::CalcDefault(uint8_t* table) {
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
}

void CToneFilter::CalcInvert(uint8_t* table) {
  // Swaps entries i and 255 - i, which reverses the table: an identity becomes 255 - i, and a
  // second call restores the table.
  for (int i = 0; i < 128; ++i) {
    const uint8_t t = table[i];
    table[i] = table[255 - i];
    table[255 - i] = t;
  }
}

void CToneFilter::CalcThreshold(uint8_t* table, uint8_t threshold) {
  // With threshold 128, levels 0 to 127 map to 0 and 128 to 255 map to 255; threshold 0 makes
  // every entry 255.
  for (int i = 0; i < 256; ++i) table[i] = i >= threshold ? 255 : 0;
}

void CToneFilter::Append(const uint8_t* other) {
  // If m_table[10] is 20 and other[20] is 5, m_table[10] becomes 5.
  for (int i = 0; i < 256; ++i) m_table[i] = other[m_table[i]];
}

int CToneFilter::Read(ImageFile& file) {
  uint8_t table[256];
  const int64_t got = file.Read(table, sizeof table);
  // A short read replaces only the first `got` entries, and the rest keep their values; -1 passes
  // through unchanged.
  if (got > 0) std::memcpy(m_table, table, static_cast<size_t>(got));
  return static_cast<int>(got);
}

int CToneFilter::Write(ImageFile& file) { return file.Write(m_table, sizeof m_table) ? 1 : 0; }
