/*
 * Reads BMP files into a DIB section (ReadSection) or into an owned buffer (Load), writes them
 * back (Store), and draws them stretched with their palette. Both read paths start with
 * ReadHeader. It reads everything up to the pixel offset, validates it against the file size, and
 * keeps the information header and colour table in header_ with checked size and colour counts.
 * bits_ points either into the section or into ownedBits_. Release clears every member together,
 * before each read and after each failure.
 */
#include "CDib.h"

#include <algorithm>

#include "DibFileLayout.h"
#include "OffscreenBitmap.h"

namespace {

// A zero-size request succeeds without calling File::Read. Otherwise Read must return 0 and
// deliver the full count.
bool ReadAll(File& file, void* buffer, size_t size) {
  size_t done = 0;
  return size == 0 || (file.Read(buffer, size, done) == 0 && done == size);
}

bool WriteAll(File& file, const void* buffer, size_t size) {
  size_t done = 0;
  return file.Write(buffer, size, done) == 0 && done == size;
}

}  // namespace

// bits_ is cleared along with the section or vector it pointed into, so no stale pointer outlives
// them.
void CDib::Release() {
  if (section_) DeleteObject(section_);
  if (palette_) DeleteObject(palette_);
  section_ = nullptr;
  palette_ = nullptr;
  bits_ = nullptr;
  header_.clear();
  ownedBits_.clear();
  imageSize_ = 0;
  colours_ = 0;
}

bool CDib::ReadHeader(File& file) {
  Release();
  long long size = 0;
  // The file header plus the first four bytes of the information header are read here.
  uint8_t start[kBmpFileHeaderSize + 4];
  if (file.Size(size) != 0 || !ReadAll(file, start, sizeof start)) return false;
  // The pixel offset is assembled little-endian from bytes 10 to 13, independent of host byte
  // order. The top byte is widened to uint32_t first so the 24-bit shift cannot overflow a signed
  // int.
  const uint32_t offset = start[10] | start[11] << 8 | start[12] << 16 | static_cast<uint32_t>(start[13]) << 24;
  // The offset must cover the bytes already read and must not exceed the file size. That keeps the
  // remaining read length non-negative and within the file.
  if (offset < sizeof start || static_cast<long long>(offset) > size) return false;
  std::vector<uint8_t> head(offset);
  std::copy(start, start + sizeof start, head.begin());
  if (!ReadAll(file, head.data() + sizeof start, offset - sizeof start)) return false;
  const DibFileLayout layout = CheckDibFile(head.data(), head.size(), static_cast<uint64_t>(size));
  if (!layout.ok) return false;
  // header_ starts at the information header, which lets Info() cast it directly. It runs up to
  // the pixel offset, so the colour table is included.
  header_.assign(head.begin() + kBmpFileHeaderSize, head.end());
  auto* info = reinterpret_cast<BITMAPINFOHEADER*>(header_.data());
  // The checked image size and colour count overwrite the file's own values. Later
  // CreateDIBSection, StretchDIBits and Store calls then use the validated numbers.
  info->biSizeImage = layout.imageSize;
  info->biClrUsed = layout.colours;
  imageSize_ = layout.imageSize;
  colours_ = layout.colours;
  return true;
}

bool CDib::Failed(const char* text) const {
  errors_.Report(text);
  return false;
}

bool CDib::ReadSection(File& file, HDC dc) {
  if (!ReadHeader(file)) return Failed("ReadSection error");
  MakePalette();
  // The palette is realized into dc as a background palette before the section is created against
  // that DC.
  RealizePalette(dc, true);
  void* bits = nullptr;
  section_ = CreateDIBSection(dc, Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<uint8_t*>(bits);
  // When CreateDIBSection fails, section_ is null and the short-circuit skips the read into a null
  // bits_.
  if (!section_ || !ReadAll(file, bits_, imageSize_)) {
    Release();
    return Failed("ReadSection error");
  }
  return true;
}

bool CDib::Load(File& file) {
  if (!ReadHeader(file)) return Failed("Read error");
  ownedBits_.resize(imageSize_);
  bits_ = ownedBits_.data();
  if (!ReadAll(file, bits_, imageSize_)) {
    Release();
    return Failed("Read error");
  }
  // The palette is created only after all bits have arrived, so a failed Load leaves none behind.
  MakePalette();
  return true;
}

bool CDib::Store(File& file) const {
  if (header_.empty() || !bits_) return false;
  // This offset equals the one originally read, because header_ holds every byte between the file
  // header and the bits.
  const uint32_t offset = static_cast<uint32_t>(kBmpFileHeaderSize + header_.size());
  BITMAPFILEHEADER head{0x4D42, offset + imageSize_, 0, 0, offset};
  // Failed always returns false, so the trailing || only reports the write failure.
  return (WriteAll(file, &head, sizeof head) && WriteAll(file, header_.data(), header_.size()) &&
          WriteAll(file, bits_, imageSize_)) ||
         Failed("write error");
}

bool CDib::Draw(HDC dc, int x, int y, int width, int height) const {
  if (header_.empty() || !bits_) return false;
  const PaletteSelection palette(dc, palette_);
  // COLORONCOLOR drops rows and columns instead of blending them, which keeps palette indices
  // intact.
  SetStretchBltMode(dc, COLORONCOLOR);
  return StretchDIBits(dc, x, y, width, height, 0, 0, Width(), Height(), bits_, Info(), DIB_RGB_COLORS, SRCCOPY) != 0;
}

void CDib::MakePalette() {
  if (palette_) DeleteObject(palette_);
  // Without a colour table there is no palette; RealizePalette then does nothing.
  palette_ = colours_ ? CreatePaletteFromTable(Info()->bmiColors, colours_) : nullptr;
}

void CDib::RealizePalette(HDC dc, bool background) const {
  if (!palette_) return;
  SelectPalette(dc, palette_, background ? TRUE : FALSE);
  ::RealizePalette(dc);
}

int CDib::Width() const { return header_.empty() ? 0 : Info()->bmiHeader.biWidth; }

// biHeight is returned as stored, so a top-down bitmap gives a negative height.
int CDib::Height() const { return header_.empty() ? 0 : Info()->bmiHeader.biHeight; }
