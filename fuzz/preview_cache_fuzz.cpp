// libFuzzer target: the preview cache file on untrusted bytes, laid over
// valid cache files. A picture that is read must be 24 bits with its rows
// inside the pixels read, and must read back the same after it is written.
#include "FuzzInput.h"
#include "PreviewCacheFile.h"

namespace {

std::vector<uint8_t> ValidCache(int width, int height) {
  PreviewImage image;
  image.header = {kBmpInfoHeaderSize, width, height, 1, 24, 0, 0, 0, 0, 0, 0};
  image.pixels.assign(size_t(RowBytes24(width)) * height, 0x5A);
  return FormatPreviewCache(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const std::vector<std::vector<uint8_t>> valid = {ValidCache(1, 1), ValidCache(5, 3), ValidCache(17, 2)};
  const std::vector<uint8_t> bytes = Overlaid(valid, data, size);
  for (const std::vector<uint8_t>& input : {bytes, std::vector<uint8_t>(data, data + size)}) {
    const std::optional<PreviewImage> image = ParsePreviewCache(input.data(), input.size());
    if (!image) continue;
    const BmpInfoHeader& h = image->header;
    Check(h.biBitCount == 24 && h.biWidth > 0 && h.biHeight > 0);
    Check(image->pixels.size() == size_t(RowBytes24(h.biWidth)) * size_t(h.biHeight));
    const std::vector<uint8_t> written = FormatPreviewCache(*image);
    const std::optional<PreviewImage> again = ParsePreviewCache(written.data(), written.size());
    Check(again && again->pixels == image->pixels &&
          std::memcmp(&again->header, &image->header, sizeof image->header) == 0);
  }
  return 0;
}
