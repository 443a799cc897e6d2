/*
 * Writes the scan as a bottom-up BMP file. ScanToBmpFile checks the geometry, opens the file,
 * bounds its size and allocates the band. Write then puts the headers and palette first and places
 * each band the loop reads at its own offset. Open, size and write failures go through Fail, which
 * shows a message and ends the scan.
 */
#include "FileTransfer.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int16_t kTextOutOfMemory = 2203;
constexpr int16_t kTextFileFailed = 2205;

bool WriteAt(std::FILE* file, int64_t offset, const void* bytes, size_t size) {
  // Each band seeks before writing because bands arrive in the file's reverse order; the long cast
  // is why the total is bounded by LONG_MAX.
  return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fwrite(bytes, 1, size, file) == size;
}

}  // namespace

bool WriteBmpHeader(std::FILE* file, const BmpInfoHeader& header, int32_t lineBytes, int32_t height) {
  const uint32_t palette = PaletteBytes(header.biBitCount);
  const BmpFileHeader fileHeader{kBmpType, uint32_t(lineBytes) * uint32_t(height) + palette + 54, 0, 0, 54 + palette};
  std::vector<uint8_t> colours(palette);
  FillPalette(colours.data(), header.biBitCount);
  return std::fwrite(&fileHeader, sizeof fileHeader, 1, file) == 1 &&
         std::fwrite(&header, sizeof header, 1, file) == 1 &&
         (colours.empty() || std::fwrite(colours.data(), 1, colours.size(), file) == colours.size());
}

XferResult FileTransfer::Fail(int16_t textId) {
  loop_.ShowError(textId);
  loop_.EndScan();
  return kXferFailed;
}

XferResult FileTransfer::ScanToBmpFile(const std::string& name, BmpInfoHeader& header) {
  if (!loop_.CheckGeometry()) return kXferFailed;
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return Fail(kTextFileFailed);
  // File positions are longs: a larger image is refused as one without memory.
  const int64_t total = int64_t{loop_.LineBytes()} * loop_.Height() + 54 + PaletteBytes(loop_.BitCount());
  if (total > LONG_MAX || !loop_.Allocate()) {
    std::fclose(file);
    return Fail(kTextOutOfMemory);
  }
  header.biSizeImage = uint32_t(loop_.LineBytes()) * uint32_t(loop_.Height());
  const XferResult result = Write(file, header);
  // The close is checked on its own, and a failed close turns an otherwise complete scan into a
  // file failure.
  const bool closed = std::fclose(file) == 0;
  loop_.Finish();
  if (result == kXferComplete && !closed) return Fail(kTextFileFailed);
  return result;
}

XferResult FileTransfer::Write(std::FILE* file, const BmpInfoHeader& header) {
  const int32_t lineBytes = loop_.LineBytes();
  const int32_t height = loop_.Height();
  bool written = WriteBmpHeader(file, header, lineBytes, height);
  const int64_t offBits = 54 + PaletteBytes(header.biBitCount);
  // The first lines scanned are the top of the bottom-up file: its end.
  const XferResult result = loop_.Run(
      [&](int n, int sofar) {
        // Example: height 100, 10 lines done, band of 20: these lines go 70 lines after offBits.
        const int64_t after = (int64_t{height} - sofar - n) * lineBytes;
        written = written && WriteAt(file, offBits + after, loop_.Band(), size_t(n) * lineBytes);
      },
      [&](int missing) {
        // Lines never delivered are the image's bottom, which is the file's start; they are
        // written white, one band's worth at a time, from the reused band buffer.
        const int64_t piece = int64_t{loop_.BandLines()} * lineBytes;
        std::fill(loop_.Band(), loop_.Band() + piece, uint8_t{0xFF});
        for (int64_t done = 0, total = int64_t{missing} * lineBytes; done < total && written; done += piece)
          written = WriteAt(file, offBits + done, loop_.Band(), size_t(std::min(piece, total - done)));
      });
  // A write error replaces only a complete result; a cancel or failure from the loop is returned
  // as it is.
  if (!written && result == kXferComplete) return Fail(kTextFileFailed);
  return result;
}
