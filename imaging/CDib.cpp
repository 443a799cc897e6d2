/*
 * Holds a bitmap picture in memory and moves it to and from a file in the BMP layout. m_fileHeader
 * and m_info (the info header, then the colour table) describe the picture. m_image is a buffer of
 * whole lines, with m_bufNLine lines of room and m_imgBlockNLine lines of valid data, and m_logPal
 * caches a palette built from the table. NewBmp or ReadBmpHead sets the geometry, AllocBuffer
 * sizes the buffer, and the block and line methods move lines through it, while ReadBmp and
 * WriteBmp take the whole picture at once. Lines are stored bottom-up, so file offsets count from
 * the height down and line reads walk backwards through the file.
 */
#include "CDib.h"

#include "AllocZeroed.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Pixels per metre in one dot per inch, the inverse of the 0.0254 metres an inch below.
constexpr double kPpmPerDpi = 39.370078740157474;
constexpr double kDpiPerPpm = 0.0254;
constexpr int32_t kMaxWidth = 0x1FFFFFFF;  // 4 bytes a pixel still fits 32 bits
constexpr uint16_t kPaletteVersion = 0x300;

// The gray ramp written when a caller gives no colours: entry i is
// i x (0xFFFFFF / (colours - 1)) read as blue, green, red, 0.
void FillGrayRamp(BmpRgbQuad* table, int colours) {
  // The step spreads the ramp from 0 to 0xFFFFFF: 2 colours give black and white, 16 steps of
  // 0x111111, 256 steps of 0x010101 so entry i is i, i, i. The fourth byte stays 0, as (colours -
  // 1) x step never passes 0xFFFFFF, and a single colour gives black.
  const uint32_t step = colours > 1 ? 0xFFFFFFu / static_cast<uint32_t>(colours - 1) : 0;
  for (int i = 0; i < colours; ++i) {
    const uint32_t v = static_cast<uint32_t>(i) * step;
    table[i] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                static_cast<uint8_t>(v >> 24)};
  }
}

// Writes in pieces of at most kWritePiece bytes and stops at the first failed write; a length of
// zero or less writes nothing and succeeds.
bool WritePieces(ImageFile& file, const uint8_t* data, int64_t bytes) {
  while (bytes > 0) {
    const size_t piece = static_cast<size_t>(std::min<int64_t>(bytes, CDib::kWritePiece));
    if (!file.Write(data, piece)) return false;
    data += piece;
    bytes -= static_cast<int64_t>(piece);
  }
  return true;
}

// Reads until n bytes or the end of the file; the bytes read, -1 on failure.
int64_t ReadFully(ImageFile& file, uint8_t* data, int64_t n) {
  int64_t total = 0;
  while (total < n) {
    // A read of 0 bytes ends the loop, so a short file returns fewer bytes than asked rather than
    // failing.
    const int64_t got = file.Read(data + total, static_cast<size_t>(n - total));
    if (got < 0) return -1;
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

int32_t LineBytesOf(uint16_t bitCount, int32_t width) {
  // The width bound keeps width x 4 within int32_t. Partial bytes round up: 1 bit at width 9 gives
  // 2 bytes, 4 bits at width 5 gives 3.
  if (width < 0 || width > kMaxWidth) return 0;
  switch (bitCount) {
    case 1: return (width - 1) / 8 + 1;
    case 4: return (width - 1) / 2 + 1;
    case 8: return width;
    case 16: return width * 2;
    case 24: return width * 3;
    case 32: return width * 4;
    default: return 0;
  }
}

int32_t PaddedLineBytes(int32_t lineBytes) {
  if (lineBytes <= 0) return 0;
  // Rounds up to a multiple of 4 (13 to 16, 12 stays 12) in 64 bits so the added 3 cannot
  // overflow; the largest LineBytesOf result, 0x7FFFFFFC, stays as it is.
  return static_cast<int32_t>((static_cast<int64_t>(lineBytes) + 3) / 4 * 4);
}

int16_t PaletteColoursOf(uint16_t bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

bool IsSupportedBitCount(uint16_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

// Rounded to nearest: 300 dpi gives 11811.02 + 0.5, stored as 11811; back, 11811 x 0.0254 + 0.5 =
// 300.4994 gives 300.
int32_t DpiToPpm(uint16_t dpi) { return static_cast<int32_t>(dpi * kPpmPerDpi + 0.5); }

uint16_t PpmToDpi(int32_t ppm) {
  const double dpi = ppm * kDpiPerPpm + 0.5;
  // Clamped to the uint16_t range, so a negative or huge value from a file gives 0 or 65535.
  if (dpi < 0) return 0;
  if (dpi >= 65535) return 65535;
  return static_cast<uint16_t>(dpi);
}

// ---- creation and geometry ----

int CDib::NewBmp(uint16_t bitCount, int32_t height, int32_t width, uint16_t xDpi, uint16_t yDpi,
                 int32_t lineBytes, int16_t colours, const BmpRgbQuad* table) {
  // The old info block, buffer and cached palette are dropped first, so any refusal below leaves
  // the object empty, not as it was.
  FreeBuffer();
  if (height < 0 || width < 0 || lineBytes < 0 || colours < 0 || colours > 256) return 0;
  // Checked in 64 bits before anything is allocated, so the 32-bit sizes written below stay within
  // kMaxImageBytes.
  const int64_t imageBytes = static_cast<int64_t>(height) * lineBytes;
  if (imageBytes > kMaxImageBytes) return 0;
  const uint32_t tableBytes = 4u * static_cast<uint32_t>(colours);
  if (!AllocZeroed(m_info, kBmpInfoHeaderSize + tableBytes)) return 0;

  m_fileHeader.bfType = kBmpType;
  // bfSize counts file header, info header, table and image; bfOffBits puts the lines right after
  // the table, the layout ReadHead requires.
  m_fileHeader.bfSize = static_cast<uint32_t>(imageBytes) + kBmpInfoHeaderSize + tableBytes + kBmpFileHeaderSize;
  m_fileHeader.bfReserved1 = 0;
  m_fileHeader.bfReserved2 = 0;
  m_fileHeader.bfOffBits = tableBytes + kBmpFileHeaderSize + kBmpInfoHeaderSize;

  BmpInfoHeader& info = *GetInfoHeader();
  info.biSize = kBmpInfoHeaderSize;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = bitCount;
  info.biCompression = 0;
  info.biSizeImage = static_cast<uint32_t>(imageBytes);
  info.biXPelsPerMeter = DpiToPpm(xDpi);
  info.biYPelsPerMeter = DpiToPpm(yDpi);
  info.biClrUsed = static_cast<uint32_t>(colours);
  info.biClrImportant = 0;

  auto* quads = reinterpret_cast<BmpRgbQuad*>(m_info.data() + kBmpInfoHeaderSize);
  if (table) {
    // At most the bit count's number of colours is copied, so a 24-bit picture copies none even
    // when colours is above 0.
    const int count = std::min<int>(colours, PaletteColoursOf(bitCount));
    std::memcpy(quads, table, 4u * static_cast<unsigned>(count));
  } else {
    FillGrayRamp(quads, colours);
  }
  // m_infoSize is what WriteBmpHead writes after the file header: 40 + 1024 bytes for 8 bits.
  m_infoSize = static_cast<uint16_t>(kBmpInfoHeaderSize + tableBytes);
  return 1;
}

int CDib::NewBmp(const BmpInfoHeader* header) {
  if (!header || !IsSupportedBitCount(header->biBitCount)) return 0;
  const uint16_t bits = header->biBitCount;
  // Only the header's bit count, size and resolution are taken; the line bytes come from
  // LineBytesOf without padding and the table is the gray ramp.
  return NewBmp(bits, header->biHeight, header->biWidth, PpmToDpi(header->biXPelsPerMeter),
                PpmToDpi(header->biYPelsPerMeter), LineBytesOf(bits, header->biWidth),
                PaletteColoursOf(bits), nullptr);
}

int CDib::NewPixelBmp(uint16_t bitCount, int32_t height, int32_t width, uint16_t xDpi, uint16_t yDpi,
                      const BmpRgbQuad* table) {
  // The full colour count of the bit count is given, so GetRgbQuad finds the table.
  if (!IsSupportedBitCount(bitCount) || width > kMaxWidth) return 0;
  return NewBmp(bitCount, height, width, xDpi, yDpi, PaddedLineBytes(LineBytesOf(bitCount, width)),
                PaletteColoursOf(bitCount), table);
}

int CDib::NewByteBmp(uint16_t bitCount, int32_t height, int32_t widthBytes, uint16_t xDpi, uint16_t yDpi,
                     const BmpRgbQuad* table) {
  // The bound keeps widthBytes x 8 within kMaxWidth. The width is the whole pixels that fit: 10
  // bytes give 80 pixels at 1 bit, 20 at 4 bits, 5 at 16 bits and 3 at 24 bits.
  if (!IsSupportedBitCount(bitCount) || widthBytes < 0 || widthBytes > kMaxWidth / 8) return 0;
  int32_t width = widthBytes;
  switch (bitCount) {
    case 1: width = widthBytes * 8; break;
    case 4: width = widthBytes * 2; break;
    case 16: width = widthBytes / 2; break;
    case 24: width = widthBytes / 3; break;
    case 32: width = widthBytes / 4; break;
    default: break;
  }
  // The byte width itself is padded for the line bytes, so a leftover byte still counts in the
  // line.
  return NewBmp(bitCount, height, width, xDpi, yDpi, PaddedLineBytes(widthBytes), PaletteColoursOf(bitCount),
                table);
}

int CDib::AllocBuffer(int32_t lines) {
  // The old buffer goes before the new one is made, so a refusal leaves no buffer and both line
  // counts at 0.
  m_image.clear();
  m_image.shrink_to_fit();
  m_bufNLine = m_imgBlockNLine = 0;
  if (lines < 0) return 0;
  const int64_t bytes = static_cast<int64_t>(lines) * GetLineByte();
  if (bytes > kMaxImageBytes) return 0;
  if (bytes > 0 && !AllocZeroed<uint8_t>(m_image, static_cast<size_t>(bytes), 0xFF)) return 0;
  m_bufNLine = m_imgBlockNLine = lines;
  return 1;
}

void CDib::FreeBuffer() {
  // Swapping with empty vectors gives back their memory, which clear() would keep.
  std::vector<uint8_t>().swap(m_info);
  std::vector<uint8_t>().swap(m_image);
  std::vector<uint8_t>().swap(m_logPal);
  m_infoSize = 0;
  m_bufNLine = m_imgBlockNLine = 0;
}

void CDib::UpdateSizes() {
  BmpInfoHeader* info = GetInfoHeader();
  info->biSizeImage = static_cast<uint32_t>(GetImgsize());
  m_fileHeader.bfSize = m_infoSize + info->biSizeImage + kBmpFileHeaderSize;
}

int CDib::SetSize(int32_t width, int32_t height) {
  BmpInfoHeader* info = GetInfoHeader();
  if (!info || width < 0 || height < 0) return 0;
  // The new size is checked at the current bit count before anything changes; the buffer is not
  // resized, so BufferLines may then report fewer lines.
  const int32_t lineBytes = PaddedLineBytes(LineBytesOf(info->biBitCount, width));
  if (static_cast<int64_t>(height) * lineBytes > kMaxImageBytes) return 0;
  info->biWidth = width;
  info->biHeight = height;
  UpdateSizes();
  return 1;
}

int CDib::SetWidth(int32_t width) { return SetSize(width, GetHeight()); }
int CDib::SetHeight(int32_t height) { return SetSize(GetWidth(), height); }

void CDib::SetDPI(uint16_t dpi) { SetDPI(dpi, dpi); }

void CDib::SetDPI(uint16_t xDpi, uint16_t yDpi) {
  BmpInfoHeader* info = GetInfoHeader();
  if (!info) return;
  info->biXPelsPerMeter = DpiToPpm(xDpi);
  info->biYPelsPerMeter = DpiToPpm(yDpi);
}

void CDib::GetDPI(uint16_t* xDpi, uint16_t* yDpi) const {
  const BmpInfoHeader* info = GetInfoHeader();
  if (xDpi) *xDpi = info ? PpmToDpi(info->biXPelsPerMeter) : 0;
  if (yDpi) *yDpi = info ? PpmToDpi(info->biYPelsPerMeter) : 0;
}

// ---- getters ----

BmpInfoHeader* CDib::GetInfoHeader() {
  return m_info.empty() ? nullptr : reinterpret_cast<BmpInfoHeader*>(m_info.data());
}

const BmpInfoHeader* CDib::GetInfoHeader() const {
  return m_info.empty() ? nullptr : reinterpret_cast<const BmpInfoHeader*>(m_info.data());
}

void CDib::GetInfoHeader(BmpInfoHeader* out) const {
  if (!out) return;
  if (const BmpInfoHeader* info = GetInfoHeader()) {
    *out = *info;
  } else {
    *out = BmpInfoHeader{};
  }
}

int32_t CDib::GetWidth() const { return m_info.empty() ? 0 : GetInfoHeader()->biWidth; }
int32_t CDib::GetHeight() const { return m_info.empty() ? 0 : GetInfoHeader()->biHeight; }
uint16_t CDib::GetNBit() const { return m_info.empty() ? 0 : GetInfoHeader()->biBitCount; }
uint32_t CDib::GetClrUsed() const { return m_info.empty() ? 0 : GetInfoHeader()->biClrUsed; }
int32_t CDib::GetWByte() const { return LineBytesOf(GetNBit(), GetWidth()); }
int32_t CDib::GetLineByte() const { return PaddedLineBytes(GetWByte()); }
int32_t CDib::GetImgsize() const { return GetHeight() * GetLineByte(); }

namespace {

// Clamps to INT32_MAX so a large buffer reports that limit instead of a wrapped negative size.
int32_t Saturated(int64_t bytes) { return static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX)); }

}  // namespace

int32_t CDib::GetBufSize() const { return Saturated(int64_t{m_bufNLine} * GetLineByte()); }
int32_t CDib::GetImgBlockSize() const { return Saturated(int64_t{m_imgBlockNLine} * GetLineByte()); }

// The lines the buffer really holds at the current line bytes: a geometry
// change after AllocBuffer leaves the buffer as it was.
int32_t CDib::BufferLines() const {
  const int32_t lineBytes = GetLineByte();
  // Whole lines only: 100 bytes at 12 bytes a line hold 8.
  return lineBytes == 0 ? 0 : static_cast<int32_t>(m_image.size() / static_cast<size_t>(lineBytes));
}

// Null as well when the info block holds fewer colours than the bit count
// has (a picture made by NewBmp with a short table).
BmpRgbQuad* CDib::GetRgbQuad() {
  const int16_t colours = GetPalNColor();
  if (colours == 0 || m_info.size() < kBmpInfoHeaderSize + 4u * static_cast<size_t>(colours)) return nullptr;
  return reinterpret_cast<BmpRgbQuad*>(m_info.data() + kBmpInfoHeaderSize);
}

const BmpRgbQuad* CDib::GetRgbQuad() const { return const_cast<CDib*>(this)->GetRgbQuad(); }

int CDib::IsGray8() const {
  if (GetNBit() != 8) return 0;
  const BmpRgbQuad* table = GetRgbQuad();
  if (!table) return 0;
  // All 256 entries must have equal blue, green and red; the order of the levels is not checked.
  for (int i = 0; i < 256; ++i) {
    if (table[i].rgbBlue != table[i].rgbGreen || table[i].rgbGreen != table[i].rgbRed) return 0;
  }
  return 1;
}

// ---- palettes ----

void CDib::SetPalette(const BmpRgbQuad* table) {
  // The cached palette is dropped first so the next GetLogPalette rebuilds it from the new
  // colours.
  EraseLogPalette();
  BmpRgbQuad* quads = GetRgbQuad();
  if (table && quads) std::memcpy(quads, table, 4u * static_cast<unsigned>(GetPalNColor()));
}

const BmpLogPalette* CDib::GetLogPalette(int reset) {
  if (reset) EraseLogPalette();
  const BmpRgbQuad* quads = GetRgbQuad();
  if (!quads) return nullptr;
  const int colours = GetPalNColor();
  // Built once and reused until reset is nonzero or the palette is erased; entries turn from blue,
  // green, red order to red, green, blue.
  if (m_logPal.empty()) {
    if (!AllocZeroed(m_logPal, 4u * static_cast<size_t>(colours) + 8)) return nullptr;
    auto* pal = reinterpret_cast<BmpLogPalette*>(m_logPal.data());
    pal->palVersion = kPaletteVersion;
    pal->palNumEntries = static_cast<uint16_t>(colours);
    for (int i = 0; i < colours; ++i) {
      pal->palPalEntry[i] = {quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue, quads[i].rgbReserved};
    }
  }
  return reinterpret_cast<const BmpLogPalette*>(m_logPal.data());
}

#ifdef _WIN32
// The handle returned is released with DeleteObject by its user, as NearestColour does.
HPALETTE__* CDib::CreatePalette() {
  const BmpLogPalette* pal = GetLogPalette(0);
  if (!pal) return nullptr;
  static_assert(sizeof(LOGPALETTE) == sizeof(BmpLogPalette), "our palette record matches LOGPALETTE");
  return ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(pal));
}
#endif

// ---- whole files ----

bool CDib::SeekTo(ImageFile& file, int64_t position) const {
  return file.Seek(position, ImageFile::From::Begin);
}

int CDib::WriteBmpHead(ImageFile& file) {
  if (m_info.empty()) return 0;
  if (!SeekTo(file, 0) || !file.Write(&m_fileHeader, sizeof m_fileHeader)) return 0;
  return file.Write(m_info.data(), m_infoSize) ? 1 : 0;
}

// Reads and checks the headers into the caller's records. Only the layout
// this library writes is taken: "BM", a 40-byte uncompressed info header of
// one plane, a bit count of 1, 4, 8, 16, 24 or 32, a positive width and
// height (bottom-up lines), the full colour table of the bit count right
// before the lines, and an image that fits the library's sizes.
bool CDib::ReadHead(ImageFile& file, BmpFileHeader& fileHeader, std::vector<uint8_t>& info) const {
  if (!SeekTo(file, 0)) return false;
  if (ReadFully(file, reinterpret_cast<uint8_t*>(&fileHeader), sizeof fileHeader) != sizeof fileHeader) {
    return false;
  }
  if (fileHeader.bfType != kBmpType) return false;
  BmpInfoHeader header;
  if (ReadFully(file, reinterpret_cast<uint8_t*>(&header), sizeof header) != sizeof header) return false;
  if (header.biSize != kBmpInfoHeaderSize || header.biPlanes != 1 || header.biCompression != 0 ||
      !IsSupportedBitCount(header.biBitCount) || header.biWidth <= 0 || header.biHeight <= 0) {
    return false;
  }
  const uint32_t colours = static_cast<uint32_t>(PaletteColoursOf(header.biBitCount));
  // biClrUsed must be 0 or the full count, and the lines must follow the full table: an 8-bit file
  // needs a 1064-byte info block (40 + 256 x 4).
  if (header.biClrUsed != 0 && header.biClrUsed != colours) return false;
  const uint32_t infoSize = kBmpInfoHeaderSize + 4 * colours;
  if (fileHeader.bfOffBits != kBmpFileHeaderSize + infoSize) return false;
  const int32_t lineBytes = PaddedLineBytes(LineBytesOf(header.biBitCount, header.biWidth));
  if (lineBytes == 0 || static_cast<int64_t>(header.biHeight) * lineBytes > kMaxImageBytes) return false;

  if (!AllocZeroed(info, infoSize)) return false;
  std::memcpy(info.data(), &header, sizeof header);
  const int64_t tableBytes = infoSize - kBmpInfoHeaderSize;
  return ReadFully(file, info.data() + kBmpInfoHeaderSize, tableBytes) == tableBytes;
}

int CDib::ReadBmpHead(ImageFile& file) {
  BmpFileHeader fileHeader;
  std::vector<uint8_t> info;
  if (!ReadHead(file, fileHeader, info)) return 0;
  // The object changes only after the headers are read whole; the old image buffer goes too, so
  // AllocBuffer must come before lines are read.
  FreeBuffer();
  m_fileHeader = fileHeader;
  m_infoSize = static_cast<uint16_t>(info.size());
  m_info.swap(info);
  return 1;
}

int CDib::WriteBmp(ImageFile& file) {
  if (!WriteBmpHead(file)) return 0;
  // Only the valid lines held are written, at most the lines the buffer has room for.
  const int64_t lines = std::min(m_imgBlockNLine, BufferLines());
  return WritePieces(file, m_image.data(), lines * GetLineByte()) ? 1 : 0;
}

// The whole picture is read into temporaries first: a file that is damaged
// or shorter than its header says leaves the object as it was.
int CDib::ReadBmp(ImageFile& file) {
  BmpFileHeader fileHeader;
  std::vector<uint8_t> info;
  if (!ReadHead(file, fileHeader, info)) return 0;
  const auto* header = reinterpret_cast<const BmpInfoHeader*>(info.data());
  const int64_t lineBytes = PaddedLineBytes(LineBytesOf(header->biBitCount, header->biWidth));
  const int32_t height = header->biHeight;
  const int64_t imageBytes = height * lineBytes;
  // Check the length before allocating, so a forged height costs nothing.
  if (!file.Seek(0, ImageFile::From::End)) return 0;
  const int64_t length = file.GetPosition();
  // The file must hold every image byte from bfOffBits on: 100 lines of 12 bytes need bfOffBits +
  // 1200 bytes.
  if (length < fileHeader.bfOffBits + imageBytes || !SeekTo(file, fileHeader.bfOffBits)) return 0;
  std::vector<uint8_t> image;
  if (!AllocZeroed(image, static_cast<size_t>(imageBytes))) return 0;
  if (ReadFully(file, image.data(), imageBytes) != imageBytes) return 0;

  // Only now, with everything read, is the old picture replaced; the buffer then holds the whole
  // image.
  FreeBuffer();
  m_fileHeader = fileHeader;
  m_infoSize = static_cast<uint16_t>(info.size());
  m_info.swap(info);
  m_image.swap(image);
  m_bufNLine = m_imgBlockNLine = height;
  return 1;
}

// ---- blocks and lines ----

// Seeks to the place in the file of the block of `lines` lines from line
// `first` (all `held` lines for 0 or more), at most the buffer's lines; the
// block's lines, or 0 when it lies outside the picture or the seek fails.
int32_t CDib::SeekBlock(ImageFile& file, int32_t first, int32_t lines, int32_t held) const {
  // A count of 0 or less, or one reaching `held`, takes `held`, then no more than the buffer has
  // room for.
  if (lines <= 0 || lines >= held) lines = held;
  lines = std::min(lines, BufferLines());
  const int32_t lineBytes = GetLineByte();
  if (lineBytes == 0 || lines == 0 || first < 0 || lines > GetHeight() - first) return 0;
  // With height 100, first 0 and 10 lines of 12 bytes, the block starts at DataOffset() + 90 x 12
  // = DataOffset() + 1080, the last lines in the file.
  const int64_t at = DataOffset() + static_cast<int64_t>(GetHeight() - first - lines) * lineBytes;
  return SeekTo(file, at) ? lines : 0;
}

int32_t CDib::WriteImageBlock(ImageFile& file, int32_t first, int32_t lines) {
  lines = SeekBlock(file, first, lines, m_imgBlockNLine);
  if (lines == 0 || !WritePieces(file, m_image.data(), static_cast<int64_t>(lines) * GetLineByte())) return 0;
  return lines;
}

int32_t CDib::ReadImageBlock(ImageFile& file, int32_t first, int32_t lines) {
  lines = SeekBlock(file, first, lines, m_bufNLine);
  if (lines == 0) return 0;
  const int32_t lineBytes = GetLineByte();
  const int64_t got = ReadFully(file, m_image.data(), static_cast<int64_t>(lines) * lineBytes);
  if (got < 0) return 0;
  // A short read at the end of the file keeps only the whole lines got.
  m_imgBlockNLine = static_cast<int32_t>(got / lineBytes);
  return m_imgBlockNLine;
}

// The top line is stored last, so home is DataEnd() and end is DataOffset().
int CDib::LineMoveHome(ImageFile& file) { return m_info.empty() ? 0 : SeekTo(file, DataEnd()) ? 1 : 0; }

int CDib::LineMoveEnd(ImageFile& file) { return m_info.empty() ? 0 : SeekTo(file, DataOffset()) ? 1 : 0; }

int CDib::LineMoveTo(ImageFile& file, int32_t line) {
  if (m_info.empty() || line < 0 || line > GetHeight()) return 0;
  // The position lands just after line `line` in the file, so the next ReadLine takes that line
  // and those below it; the height itself gives DataOffset().
  return SeekTo(file, DataOffset() + static_cast<int64_t>(GetHeight() - line) * GetLineByte()) ? 1 : 0;
}

int CDib::LineMove(ImageFile& file, int32_t lines) {
  const int64_t position = file.GetPosition();
  if (m_info.empty() || position < 0) return 0;
  // Positive counts move toward the start of the file, down the picture; the target must stay
  // within the line data.
  const int64_t target = position - static_cast<int64_t>(lines) * GetLineByte();
  if (target < DataOffset() || target > DataEnd()) return 0;
  return SeekTo(file, target) ? 1 : 0;
}

int32_t CDib::GetLinePosition(ImageFile& file) {
  const int32_t lineBytes = GetLineByte();
  const int64_t position = file.GetPosition();
  if (lineBytes == 0 || position < DataOffset()) return -1;
  return static_cast<int32_t>(GetHeight() - (position - DataOffset()) / lineBytes);
}

int32_t CDib::ReadLine(ImageFile& file, int32_t lines, int16_t step) {
  const int32_t lineBytes = GetLineByte();
  const int64_t position = file.GetPosition();
  if (step < 1 || lineBytes == 0 || m_bufNLine == 0 || position < DataOffset() || position > DataEnd()) return 0;
  const int32_t requested = std::min(lines > 0 && lines < m_bufNLine ? lines : m_bufNLine, BufferLines());
  // Lines before the position, counted in steps: at DataOffset() + 1080 with 12-byte lines and
  // step 2, 90 lines give 45, so a request of 50 reads 45.
  const int64_t available = (position - DataOffset()) / lineBytes / step;
  const int32_t count = static_cast<int32_t>(std::min<int64_t>(requested, available));
  const int64_t span = static_cast<int64_t>(count) * lineBytes * step;
  const int64_t start = position - span;
  if (!SeekTo(file, start)) return 0;
  // Step 1 reads the span at once; otherwise each pass reads one line and skips step - 1, and a
  // short read or failed skip ends the block early.
  if (step == 1) {
    const int64_t got = ReadFully(file, m_image.data(), span);
    if (got < 0) return 0;
    m_imgBlockNLine = static_cast<int32_t>(got / lineBytes);
  } else {
    m_imgBlockNLine = 0;
    for (int32_t i = 0; i < count; ++i) {
      uint8_t* line = m_image.data() + static_cast<size_t>(m_imgBlockNLine) * lineBytes;
      const int64_t got = ReadFully(file, line, lineBytes);
      if (got <= 0) break;
      if (!file.Seek(static_cast<int64_t>(step - 1) * lineBytes, ImageFile::From::Current)) break;
      ++m_imgBlockNLine;
    }
  }
  // The position is left at the start of the span, so the next call goes on with the lines below.
  return SeekTo(file, start) ? m_imgBlockNLine : 0;
}

int32_t CDib::WriteLine(ImageFile& file, int32_t lines) {
  // Mirrors ReadLine at step 1: the lines end at the current position, the count follows the valid
  // lines and the buffer's room, and the position is left at their start.
  if (lines <= 0 || lines >= m_imgBlockNLine) lines = m_imgBlockNLine;
  lines = std::min(lines, BufferLines());
  const int32_t lineBytes = GetLineByte();
  const int64_t position = file.GetPosition();
  const int64_t start = position - static_cast<int64_t>(lines) * lineBytes;
  if (lineBytes == 0 || lines == 0 || start < DataOffset() || position > DataEnd()) return 0;
  if (!SeekTo(file, start) || !WritePieces(file, m_image.data(), position - start)) return 0;
  return SeekTo(file, start) ? lines : 0;
}
