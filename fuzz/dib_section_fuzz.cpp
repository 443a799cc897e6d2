// libFuzzer target: the control center's checks of a BMP file before its
// picture is read into a DIB section. A file it accepts must hold every byte
// the section is filled from.
#include "DibFileLayout.h"
#include "FuzzInput.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader holds the file's first bytes (up to a full 256-colour header)
  // and knows the whole length.
  const size_t available = std::min<size_t>(size, kBmpFileHeaderSize + kDibInfoHeaderSize + 1024);
  const DibFileLayout layout = CheckDibFile(data, available, size);
  if (!layout.ok) return 0;
  Check(layout.bitsOffset == kBmpFileHeaderSize + layout.headerBytes);
  Check(layout.headerBytes >= kDibInfoHeaderSize && layout.headerBytes <= available - kBmpFileHeaderSize);
  Check(layout.width > 0 && layout.height != 0);
  const uint64_t rows = layout.height < 0 ? -int64_t{layout.height} : layout.height;
  Check(layout.imageSize == uint64_t{DibRowBytes(layout.width, layout.bitCount)} * rows);
  Check(uint64_t{layout.bitsOffset} + layout.imageSize <= size);
  return 0;
}
