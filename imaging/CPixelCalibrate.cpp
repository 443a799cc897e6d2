#include "CPixelCalibrate.h"

#include "AllocZeroed.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t kMaxBlack = CPixelCalibrate::kBlackLevels - 1;

uint8_t Held(int32_t t) { return static_cast<uint8_t>(t < 0 ? 0 : t > 254 ? 255 : t); }

void HoldBlack(uint8_t* black, int32_t bytes) {
  for (int32_t i = 0; i < bytes; ++i) black[i] = std::min(black[i], kMaxBlack);
}

// Colours of a 24-bit pixel in byte order.
enum Colour { kBlueByte = 0, kGreenByte = 1, kRedByte = 2 };

}  // namespace

void CPixelCalibrate::ForgetPicture() {
  m_resetOk = false;
  m_prepared = false;
}

int CPixelCalibrate::Read(ImageFile& file) {
  std::unique_ptr<CDib> picture(new (std::nothrow) CDib);
  if (!picture || !picture->ReadBmp(file)) return 0;
  if (picture->GetNBit() != 24 || picture->GetHeight() != 2 || picture->GetWidth() < 1 ||
      picture->GetBufNLine() < 2) {
    return 0;
  }
  HoldBlack(picture->GetImgBuf(), picture->GetWByte());
  m_reference = std::move(picture);
  ForgetPicture();
  return 1;
}

int CPixelCalibrate::Write(ImageFile& file) { return m_reference ? m_reference->WriteBmp(file) : 0; }

int CPixelCalibrate::SetBlackWhite(uint8_t* black, const uint8_t* white, int32_t width, uint16_t dpi) {
  std::unique_ptr<CDib> picture(new (std::nothrow) CDib);
  if (!picture || !black || !white || width < 1 || !picture->NewPixelBmp(24, 2, width, dpi, dpi) ||
      !picture->AllocBuffer(2)) {
    return 0;
  }
  const size_t lineBytes = static_cast<size_t>(picture->GetLineByte());
  HoldBlack(black, picture->GetWByte());
  std::memcpy(picture->GetImgBuf(), black, lineBytes);
  std::memcpy(picture->GetImgBuf() + lineBytes, white, lineBytes);
  m_reference = std::move(picture);
  ForgetPicture();
  return 1;
}

void CPixelCalibrate::SetRefBW(int16_t black, const int16_t* white) {
  m_targets[kBlack] = black;
  if (white) std::copy(white, white + 4, m_targets);
  m_prepared = false;
}

int CPixelCalibrate::AllocBuffer() { return AllocZeroed(m_tables, kTableBytes) ? 1 : 0; }

void CPixelCalibrate::FreeBuffer() { std::vector<uint8_t>().swap(m_tables); }

// When the tables cannot be allocated the correction goes on without them,
// with the white targets in place of the white reference.
int CPixelCalibrate::Reset(CDib* picture, int16_t startColumn, int16_t channel, int tables) {
  ForgetPicture();
  if (!m_reference || !picture) return 0;
  const uint16_t bits = picture->GetNBit();
  if ((bits != 24 && bits != 8) || (bits == 8 && (channel < 0 || channel > 3)) || startColumn < 0) return 0;
  m_picture = picture;
  m_startColumn = startColumn;
  m_channel = channel;
  m_tableFlag = tables != 0;
  if (m_tableFlag && AllocBuffer()) {
    CalcTable();
  } else {
    FreeBuffer();
  }
  uint16_t referenceDpi = 0, pictureDpi = 0;
  m_reference->GetDPI(&referenceDpi, nullptr);
  picture->GetDPI(&pictureDpi, nullptr);
  if (referenceDpi < pictureDpi) return 0;
  // A reducing map fills only the entries of the picture's columns.
  m_columnsFilled = m_columns.Reset(referenceDpi, pictureDpi, m_reference->GetWidth());
  m_resetOk = m_columnsFilled > 0;
  return m_resetOk ? 1 : 0;
}

int CPixelCalibrate::CalcTable() {
  if (m_tables.empty()) return 0;
  const int32_t b = m_targets[kBlack];
  for (int32_t k = 0; k < kBlackLevels; ++k) {
    uint8_t* row = m_tables.data() + static_cast<size_t>(k) * 256;
    for (int32_t v = 0; v < 256; ++v) row[v] = Held(b + (v - k) * (255 - b) / (255 - k));
  }
  for (int colour = 1; colour < 3; ++colour) {
    std::memcpy(m_tables.data() + static_cast<size_t>(colour) * kBlackLevels * 256, m_tables.data(),
                kBlackLevels * 256);
  }
  return 1;
}

int CPixelCalibrate::Convert(uint8_t* block, int32_t lines) {
  if (!m_resetOk) return 1;
  if (!block) return 0;
  switch (m_picture->GetNBit()) {
    case 8: return ConvertGray8(block, lines);
    case 24: return Convert24(block, lines);
    default: return 0;
  }
}

int CPixelCalibrate::ConvertGray8(uint8_t* block, int32_t lines) {
  if (!Prepare()) return 0;
  const int32_t stride = m_picture->GetLineByte();
  for (int32_t y = 0; y < lines; ++y) Apply(block + static_cast<size_t>(y) * stride);
  return 1;
}

int CPixelCalibrate::Convert24(uint8_t* block, int32_t lines) { return ConvertGray8(block, lines); }

CPixelCalibrate::Sample CPixelCalibrate::SampleOf(const uint8_t* black, const uint8_t* white, int colour) const {
  const int16_t target = m_targets[kWhiteBlue - colour];  // blue, green, red: targets 3, 2, 1
  const int32_t w = m_tableFlag ? target : white[colour];
  return {black[colour], target - m_targets[kBlack], w - black[colour]};
}

// Luminance takes the mean of the reference pixel's three bytes (as does a
// picture that became gray after a Reset for colour).
CPixelCalibrate::Sample CPixelCalibrate::GraySampleOf(const uint8_t* black, const uint8_t* white) const {
  if (m_channel >= kWhiteRed && m_channel <= kWhiteBlue) return SampleOf(black, white, kWhiteBlue - m_channel);
  const int16_t target = m_targets[kWhiteLuminance];
  const int16_t b = static_cast<int16_t>((black[0] + black[1] + black[2]) / 3);
  const int32_t w = m_tableFlag ? target : (white[0] + white[1] + white[2]) / 3;
  return {b, target - m_targets[kBlack], w - b};
}

// Gray pictures take the table of their channel's colour; luminance takes green.
int32_t CPixelCalibrate::TableRowOf(const uint8_t* black, int colour) const {
  return (colour * kBlackLevels + black[colour]) * 256;
}

// The per-sample form of the correction for the picture's current width:
// the columns from the start column up to the last one the column map
// fills, each at its reference pixel.
bool CPixelCalibrate::Prepare() {
  const uint16_t bits = m_picture->GetNBit();
  const int32_t width = m_picture->GetWidth();
  if (m_prepared && bits == m_preparedBits && width == m_preparedWidth) return true;
  const int32_t referenceWidth = m_reference->GetWidth();
  int32_t columns = std::max(0, std::min(width, m_columnsFilled - static_cast<int32_t>(m_startColumn)));
  for (int32_t j = 0; j < columns; ++j) {
    if (m_columns[m_startColumn + j] >= referenceWidth) columns = j;
  }
  const int32_t samplesPerPixel = bits == 24 ? 3 : 1;
  const size_t count = static_cast<size_t>(columns) * samplesPerPixel;
  const uint8_t* black = m_reference->GetImgBuf();
  const uint8_t* white = black + m_reference->GetLineByte();
  const int grayColour = m_channel == 1 ? kRedByte : m_channel == 3 ? kBlueByte : kGreenByte;

  m_count = 0;
  if (!m_tables.empty()) {
    if (!AllocZeroed(m_rows, count)) return false;
    for (int32_t j = 0; j < columns; ++j) {
      const uint8_t* b = black + 3 * m_columns[m_startColumn + j];
      for (int32_t c = 0; c < samplesPerPixel; ++c) {
        m_rows[static_cast<size_t>(j) * samplesPerPixel + c] = TableRowOf(b, bits == 24 ? c : grayColour);
      }
    }
    m_path = Path::Tables;
  } else {
    if (!AllocZeroed(m_samples, count)) return false;
    for (int32_t j = 0; j < columns; ++j) {
      const int32_t at = 3 * m_columns[m_startColumn + j];
      for (int32_t c = 0; c < samplesPerPixel; ++c) {
        m_samples[static_cast<size_t>(j) * samplesPerPixel + c] =
            bits == 24 ? SampleOf(black + at, white + at, c) : GraySampleOf(black + at, white + at);
      }
    }
    if (!PrepareMultiply()) return false;
  }
  m_count = count;
  m_preparedBits = bits;
  m_preparedWidth = width;
  m_prepared = true;
  return true;
}

// With every target a byte, |K| and |v - b| are at most 255 and |D| at most
// 255, so floor(|v - b| x ceil(|K| x 65536 / |D|) / 65536) is the quotient
// floor(|v - b| |K| / |D|): the error stays below 255 / 65536, less than the
// 1 / |D| that a quotient's fraction keeps from the next integer. With the
// multiplier split into its high and low 16 bits every step fits 16-bit
// lanes; quotients are held at 511, which saturates like any larger one.
bool CPixelCalibrate::PrepareMultiply() {
  m_path = Path::Divide;
  if (!std::all_of(std::begin(m_targets), std::end(m_targets), [](int16_t t) { return t >= 0 && t <= 255; })) {
    return true;
  }
  const size_t count = m_samples.size();
  if (!AllocZeroed(m_blacks, count) || !AllocZeroed(m_high, count) || !AllocZeroed(m_low, count) ||
      !AllocZeroed(m_signs, count)) {
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const Sample& s = m_samples[i];
    const uint32_t k = static_cast<uint32_t>(std::abs(s.scale));
    const uint32_t d = static_cast<uint32_t>(std::abs(s.divisor));
    const uint32_t multiplier = d == 0 ? 0 : static_cast<uint32_t>(((uint64_t{k} << 16) + d - 1) / d);
    m_blacks[i] = s.black;
    m_high[i] = static_cast<uint16_t>(multiplier >> 16);
    m_low[i] = static_cast<uint16_t>(multiplier & 0xFFFF);
    m_signs[i] = (s.scale < 0) != (s.divisor < 0) ? -1 : 0;
  }
  m_path = Path::Multiply;
  return true;
}

void CPixelCalibrate::Apply(uint8_t* line) const {
  const size_t n = m_count;
  switch (m_path) {
    case Path::Tables: {
      const uint8_t* tables = m_tables.data();
      const int32_t* rows = m_rows.data();
      for (size_t i = 0; i < n; ++i) line[i] = tables[rows[i] + line[i]];
      break;
    }
    case Path::Multiply: {
      const int16_t b = m_targets[kBlack];
      const int16_t* blacks = m_blacks.data();
      const uint16_t* high = m_high.data();
      const uint16_t* low = m_low.data();
      const int16_t* signs = m_signs.data();
      for (size_t i = 0; i < n; ++i) {
        const int16_t a = static_cast<int16_t>(line[i] - blacks[i]);
        const int16_t sign = static_cast<int16_t>((a < 0 ? -1 : 0) ^ signs[i]);
        const uint16_t m = static_cast<uint16_t>(a < 0 ? -a : a);
        uint16_t q = static_cast<uint16_t>(m * high[i] + static_cast<uint16_t>((static_cast<uint32_t>(m) * low[i]) >> 16));
        q = q > 511 ? 511 : q;
        const int16_t t = static_cast<int16_t>(b + ((static_cast<int16_t>(q) ^ sign) - sign));
        line[i] = static_cast<uint8_t>(t < 0 ? 0 : t > 255 ? 255 : t);
      }
      break;
    }
    case Path::Divide: {
      const int32_t b = m_targets[kBlack];
      for (size_t i = 0; i < n; ++i) {
        const Sample& s = m_samples[i];
        line[i] = Held(s.divisor == 0 ? b : b + s.scale * (line[i] - s.black) / s.divisor);
      }
      break;
    }
  }
}
