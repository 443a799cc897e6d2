/*
 * Wraps a packed DIB without copying its pixels: the constructor checks the header and points into
 * its colour table and bits. Prepare builds a separate header and palette for drawing, dithering a
 * 24-bit picture to 8 bits on an 8-bit display. Draw stretches the chosen bits through that header
 * and draws nothing until Prepare has succeeded.
 */
#include "CKeyImage.h"

#include <cstring>
#include <new>

#include "Dither332.h"
#include "DibFileLayout.h"
#include "OffscreenBitmap.h"

namespace {

// Palette entries for a bit count; 0 stands for both 24-bit and unsupported depths.
int ColoursOf(int bitCount) { return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0; }

int DisplayDepth() {
  const HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  // Without an information context the display is taken as 24-bit, so no dithering happens.
  const int bits = ic ? GetDeviceCaps(ic, BITSPIXEL) * GetDeviceCaps(ic, PLANES) : 24;
  if (ic) DeleteDC(ic);
  return bits;
}

// Turns the ditherer's allocation failure into an empty result, which PrepareDisplay reports.
std::vector<uint8_t> DitherOrNothing(const uint8_t* bits, int width, int height) {
  try {
    return DitherTo332(bits, width, height);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace

CKeyImage::CKeyImage(const void* packed, int displayBits, ImageErrors errors, Ditherer dither)
    : errors_(std::move(errors)),
      dither_(dither ? std::move(dither) : DitherOrNothing),
      eightBitDisplay_((displayBits ? displayBits : DisplayDepth()) == 8) {
  const auto* header = static_cast<const BITMAPINFOHEADER*>(packed);
  // An invalid or unsupported header leaves source_ null, so Prepare returns false and Size is
  // zero.
  if (!header || header->biSize < sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight <= 0) return;
  bitCount_ = header->biBitCount;
  if (bitCount_ != 24 && ColoursOf(bitCount_) == 0) return;
  source_ = header;
  colours_ = ColoursOf(bitCount_);
  width_ = header->biWidth;
  height_ = header->biHeight;
  const auto* base = reinterpret_cast<const uint8_t*>(header) + header->biSize;
  if (colours_) sourceColours_ = reinterpret_cast<const RGBQUAD*>(base);
  // The bits follow the header and a table of 4 bytes per colour; for example, a 4-bit picture
  // with a 40-byte header has its bits at byte 40 + 16×4 = 104.
  sourceBits_ = base + 4 * colours_;
}

CKeyImage::~CKeyImage() {
  if (palette_) DeleteObject(palette_);
}

bool CKeyImage::Prepare() {
  if (!source_) return false;
  const HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const bool ok = PrepareDisplay();
  SetCursor(cursor);
  return ok;
}

bool CKeyImage::PrepareDisplay() {
  display_.clear();
  dithered_ = false;
  if (colours_ == 0 && eightBitDisplay_) {
    ditheredBits_ = dither_(sourceBits_, width_, height_);
    if (ditheredBits_.empty()) {
      errors_.Report("No memory to dither image");
      return false;
    }
    dithered_ = true;
  }
  try {
    // Room for a full 256-entry table, so the dithered palette always fits.
    display_.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  } catch (const std::bad_alloc&) {
    errors_.Report("Out of memory, error_code : 3");
    return false;
  }
  BITMAPINFOHEADER& h = DisplayInfo()->bmiHeader;
  h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width_, height_, 1, static_cast<WORD>(bitCount_), BI_RGB, 0, 0, 0, 0, 0};
  RGBQUAD* table = DisplayInfo()->bmiColors;
  int tableSize = colours_;
  if (dithered_) {
    std::memcpy(table, Palette332(), 256 * sizeof(RGBQUAD));
    h.biBitCount = 8;
    tableSize = 256;
  } else if (colours_ == 2) {
    table[0] = RGBQUAD{0, 0, 0, 0};
    table[1] = RGBQUAD{255, 255, 255, 0};
  } else if (colours_) {
    std::memcpy(table, sourceColours_, colours_ * sizeof(RGBQUAD));
  }
  h.biClrUsed = tableSize;
  // Row bytes come from the depth as it may have changed, so a dithered image counts one byte per
  // pixel.
  h.biSizeImage = DibRowBytes(width_, h.biBitCount) * height_;
  if (palette_) DeleteObject(palette_);
  palette_ = CreatePaletteFromTable(table, tableSize);
  // A failed palette is reported, but the picture is still drawn without it.
  if (tableSize && !palette_) errors_.Report("Cannot create logical palette");
  return true;
}

SIZE CKeyImage::Size() const { return source_ ? SIZE{width_, height_} : SIZE{0, 0}; }

bool CKeyImage::Draw(HDC dc, const RECT& rect) const {
  if (display_.empty()) return false;
  SetStretchBltMode(dc, COLORONCOLOR);
  const void* bits = dithered_ ? ditheredBits_.data() : sourceBits_;
  return StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, width_, height_,
                       bits, DisplayInfo(), DIB_RGB_COLORS, SRCCOPY) != 0;
}
