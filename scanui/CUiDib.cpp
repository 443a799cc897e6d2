/*
 * Holds a picture whose header and pixels are either borrowed from a packed DIB or owned in
 * ownHeader_ and ownBits_, and builds the display copy used to draw it. An owned picture is filled
 * through GetHeader, then AllocBits, then Prepare. Prepare hands the size, colour count, rows and
 * table to SetupDisplay. SetupDisplay builds displayInfo_ (the header and table chosen by
 * ChooseDisplayFormat), the dithered rows when the format asks for them, and the logical palette.
 * Draw and DrawPart then go through Stretch, which reads displayInfo_ and displayBits_ and does
 * nothing before Prepare has succeeded.
 */
#include "CUiDib.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "DibLayout.h"
#include "Dither332.h"
#include "OffscreenBitmap.h"
#include "UiEnvironment.h"
#include "UiMessages.h"

namespace {

// Copies only the fields the DibLayout helpers read, so borrowed and owned headers are measured
// the same way.
DibHeaderFields FieldsOf(const BITMAPINFOHEADER& header) {
  DibHeaderFields fields;
  fields.size = header.biSize;
  fields.width = header.biWidth;
  fields.height = header.biHeight;
  fields.bitCount = header.biBitCount;
  fields.clrUsed = header.biClrUsed;
  return fields;
}

// Shows the hourglass for the scope.
class WaitCursor {
 public:
  // SetCursor returns the cursor it replaces; the destructor puts it back on every return path of
  // SetupDisplay, the out-of-memory ones included.
  WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }

 private:
  HCURSOR previous_;
};

}  // namespace

// The display depth is read once here; a later change of depth does not reach this picture.
CUiDib::CUiDib(bool topDown) : displayIs8Bit_(DisplayIs8Bit()), topDown_(topDown) {}

// A null header, or one whose PixelOffset is 0, leaves header_ null, so GetSize gives 0 by 0 and
// Prepare returns false; topDown_ stays false, so the rows are read bottom-up.
CUiDib::CUiDib(const void* packedDib) : displayIs8Bit_(DisplayIs8Bit()), borrowed_(true) {
  header_ = static_cast<BITMAPINFOHEADER*>(const_cast<void*>(packedDib));
  if (!header_) return;
  // The table's length honours biClrUsed, so the rows start where they really are.
  const DibHeaderFields fields = FieldsOf(*header_);
  const size_t offset = PixelOffset(fields);
  if (offset == 0) {
    header_ = nullptr;
    return;
  }
  auto* base = reinterpret_cast<uint8_t*>(header_);
  // The colour table starts biSize bytes into the block, right after the header.
  if (ColorTableEntries(fields) != 0) colorTable_ = reinterpret_cast<const RGBQUAD*>(base + header_->biSize);
  bits_ = base + offset;
  // imageSize_ stays 0 for a borrowed picture; only AllocBits sets it.
  lineBytes_ = RowStride(header_->biWidth, header_->biBitCount);
}

CUiDib::~CUiDib() {
  // Only the palette is freed here; borrowed memory is left to its owner.
  if (palette_) DeleteObject(palette_);
}

uint16_t CUiDib::GetColorCount() const { return header_ ? ColorCountForBits(header_->biBitCount) : 0; }

SIZE CUiDib::GetSize() const {
  if (!header_) return SIZE{0, 0};
  // A negative biHeight marks top-down rows; for example -480 gives a height of 480.
  return SIZE{header_->biWidth, header_->biHeight < 0 ? -header_->biHeight : header_->biHeight};
}

BITMAPINFOHEADER* CUiDib::GetHeader() {
  if (!header_) {
    // The zeroed block has room for up to 256 table entries right after the header; AllocBits
    // points the table at header_ + 1.
    ownHeader_.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    header_ = reinterpret_cast<BITMAPINFOHEADER*>(ownHeader_.data());
  }
  return header_;
}

uint8_t* CUiDib::AllocBits(uint32_t stride) {
  // Rows that already exist, including borrowed ones, are returned as they are, and a new stride
  // is ignored.
  if (bits_) return bits_;
  if (!header_) return nullptr;
  const uint32_t rows = static_cast<uint32_t>(GetSize().cy);
  // Example: 640 pixels at 24 bits with stride 1920 and 480 rows gives imageSize_ 921600, and the
  // buffer holds 921600 + 9600 bytes.
  lineBytes_ = stride != 0 ? stride : RowStride(header_->biWidth, header_->biBitCount);
  imageSize_ = rows * lineBytes_;
  if (stride != 0) header_->biSizeImage = imageSize_;
  // Five spare rows behind the picture for converters that read ahead.
  ownBits_.assign(imageSize_ + 5 * static_cast<size_t>(lineBytes_), 0);
  bits_ = ownBits_.data();
  if (GetColorCount() != 0) colorTable_ = reinterpret_cast<const RGBQUAD*>(header_ + 1);
  return bits_;
}

bool CUiDib::Prepare() {
  if (!header_ || !bits_) return false;
  const SIZE size = GetSize();
  return SetupDisplay(size.cx, size.cy, GetColorCount(), bits_, colorTable_);
}

bool CUiDib::SetupDisplay(int width, int height, int colorCount, const uint8_t* bits, const RGBQUAD* table) {
  WaitCursor wait;
  width_ = width;
  height_ = height;
  displayBits_ = bits;
  // The display state is reset first, so a failure below leaves no stale dithered copy.
  dithered_ = false;
  ditheredBits_.clear();
  const DisplayFormat format = ChooseDisplayFormat(width, height, colorCount, table != nullptr, displayIs8Bit_);
  try {
    displayInfo_.assign(sizeof(BITMAPINFOHEADER) + 4 * format.tableEntries, 0);
    if (format.dithered) ditheredBits_ = DitherTo332(bits, width, height);
  } catch (const std::bad_alloc&) {
    // An empty displayInfo_ means the header block itself could not be allocated; otherwise the
    // dithered copy failed, and the interface message 2203 is shown.
    if (displayInfo_.empty()) {
      MessageBoxA(nullptr, "Out of memory, error_code : 3", "Error", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    } else {
      ShowUiMessage(nullptr, 2203);
    }
    return false;
  }
  auto* info = reinterpret_cast<BITMAPINFO*>(displayInfo_.data());
  // The display header always carries a positive height; Stretch makes it negative only while it
  // draws.
  info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, format.bitCount, BI_RGB,
                                     format.imageSize, 0, 0, format.colorsUsed, 0};
  RGBQUAD* displayTable = info->bmiColors;
  if (format.table == DisplayTable::BlackWhite) {
    displayTable[1] = RGBQUAD{255, 255, 255, 0};
  } else if (format.table == DisplayTable::Palette332) {
    std::memcpy(displayTable, Palette332(), 256 * sizeof(RGBQUAD));
  } else if (format.table == DisplayTable::Image) {
    // At most as many entries are copied as the image header carries; the remaining entries stay
    // zero.
    const uint32_t available = ColorTableEntries(FieldsOf(*header_));
    std::memcpy(displayTable, table, 4 * std::min(available, format.tableEntries));
  }
  if (format.dithered) {
    dithered_ = true;
    displayBits_ = ditheredBits_.data();
  }
  // Each Prepare replaces the palette, and the old one is deleted first.
  if (palette_) DeleteObject(palette_);
  palette_ = CreatePaletteFromTable(displayTable, static_cast<int>(format.colorsUsed));
  // A palette that cannot be made is reported, but Prepare still returns true.
  if (!palette_ && format.colorsUsed != 0) {
    MessageBoxA(nullptr, "Cannot create logical palette", "Error", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
  }
  return true;
}

HPALETTE CUiDib::GetPalette() const {
  // A two-colour picture gives no palette, so callers draw it without selecting one.
  return GetColorCount() == 2 ? nullptr : palette_;
}

const BITMAPINFO* CUiDib::DisplayInfo() const {
  return displayInfo_.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(displayInfo_.data());
}

int CUiDib::Stretch(HDC dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const {
  if (displayInfo_.empty() || !displayBits_) return 0;
  // A top-down picture is drawn with a negative height.
  auto* info = reinterpret_cast<BITMAPINFO*>(const_cast<uint8_t*>(displayInfo_.data()));
  if (topDown_) info->bmiHeader.biHeight = -height_;
  const int lines = StretchDIBits(dc, dx, dy, dw, dh, sx, sy, sw, sh, displayBits_, info, DIB_RGB_COLORS, SRCCOPY);
  // The sign is restored, so DisplayInfo always reads a positive height.
  if (topDown_) info->bmiHeader.biHeight = height_;
  // GDI_ERROR is negative and is mapped to 0, so callers can test for != 0.
  return lines < 0 ? 0 : lines;  // GDI_ERROR
}

bool CUiDib::Draw(HDC dc, POINT source, const RECT& dest, bool part) const {
  SetStretchBltMode(dc, COLORONCOLOR);
  if (!part) {
    return Stretch(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, width_, height_) != 0;
  }
  const int w = dest.right, h = dest.bottom;
  // Counted from the top; bottom-up rows start at the bottom.
  const int sy = topDown_ ? source.y : height_ - source.y - h;
  return Stretch(dc, 0, 0, w, h, source.x, sy, w, h) != 0;
}

bool CUiDib::DrawPart(HDC dc, const RECT& source, const RECT& dest) const {
  SetStretchBltMode(dc, COLORONCOLOR);
  // Both heights include the bottom row; for example, top 10 and bottom 19 give 10 rows.
  return Stretch(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top + 1, source.left, source.top,
                 source.right - source.left, source.bottom - source.top + 1) != 0;
}
