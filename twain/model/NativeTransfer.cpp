/*
 * Scans a whole image into one allocated DIB. ScanToDib sizes the block, allocates it and writes
 * the info header and palette. Fill then allocates the band and copies each band into place,
 * working from the bitmap's end. On any result but complete, the block is freed and the handle is
 * null.
 */
#include "NativeTransfer.h"

#include "LineCopy.h"

#include <cstring>

XferResult NativeTransfer::ScanToDib(const BmpInfoHeader& header, TW_HANDLE& image) {
  image = nullptr;
  if (!loop_.CheckGeometry()) return kXferFailed;
  const int bits = loop_.BitCount();
  const uint32_t palette = PaletteBytes(bits);
  if (!ImageFits(loop_.LineBytes(), loop_.Height(), bits) ||
      !(image = memory_.Alloc(kBmpInfoHeaderSize + palette + size_t{uint32_t(loop_.LineBytes())} * loop_.Height()))) {
    loop_.EndScan();
    return kXferNoMemory;
  }
  auto* dib = static_cast<uint8_t*>(memory_.Lock(image));
  std::memcpy(dib, &header, kBmpInfoHeaderSize);
  FillPalette(dib + kBmpInfoHeaderSize, bits);
  const XferResult result = Fill(dib + kBmpInfoHeaderSize + palette);
  memory_.Unlock(image);
  if (result != kXferComplete) {
    memory_.Free(image);
    image = nullptr;
  }
  return result;
}

XferResult NativeTransfer::Fill(uint8_t* pixels) {
  if (!loop_.Allocate()) {
    loop_.EndScan();
    return kXferNoMemory;
  }
  const int32_t lineBytes = loop_.LineBytes();
  uint8_t* end = pixels + int64_t{lineBytes} * loop_.Height();
  // Bands fill the bitmap from its end: the first lines scanned are its top.
  const XferResult result = loop_.Run(
      [&](int n, int sofar) {
        // Example: 100 lines, 10 done, band of 20: copied to rows 70 to 89 counted from the
        // pixels' start.
        uint8_t* at = end - (int64_t{sofar} + n) * lineBytes;
        if (loop_.TopDownBands())
          CopyLinesReversed(at, loop_.Band(), n, lineBytes, loop_.BitCount());
        else
          std::memcpy(at, loop_.Band(), size_t(n) * lineBytes);
      },
      [&](int missing) { std::memset(pixels, 0xFF, size_t(missing) * lineBytes); });
  loop_.Finish();
  return result;
}
