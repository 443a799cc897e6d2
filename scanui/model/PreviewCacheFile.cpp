/*
 * Writes and reads the preview cache: a file header, the information header and the pixel rows,
 * back to back. Reading relies only on the header fields it checks. It copies exactly the pixel
 * block that the width and height imply.
 */
#include "PreviewCacheFile.h"

#include <cstring>

std::vector<uint8_t> FormatPreviewCache(const PreviewImage& image) {
  const uint32_t imageSize = static_cast<uint32_t>(image.pixels.size());
  // The file size counts both headers plus the pixels, and the pixel offset points just past the
  // headers.
  BmpFileHeader file{kPreviewCacheType, imageSize + kPreviewCacheHeaderBytes, 0, 0, kPreviewCacheHeaderBytes};
  BmpInfoHeader header = image.header;
  // The stored image size is the real pixel count, whatever the picture's header held.
  header.biSizeImage = imageSize;
  std::vector<uint8_t> bytes(kPreviewCacheHeaderBytes + imageSize);
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &header, sizeof header);
  if (imageSize) std::memcpy(bytes.data() + kPreviewCacheHeaderBytes, image.pixels.data(), imageSize);
  return bytes;
}

std::optional<PreviewImage> ParsePreviewCache(const uint8_t* data, size_t size) {
  if (!data || size < kPreviewCacheHeaderBytes) return std::nullopt;
  PreviewImage image;
  // The file header is skipped, so its type word is never checked.
  std::memcpy(&image.header, data + kBmpFileHeaderSize, sizeof image.header);
  const BmpInfoHeader& h = image.header;
  if (h.biSize != kBmpInfoHeaderSize || h.biBitCount != 24 || h.biCompression != 0 || h.biPlanes != 1) return std::nullopt;
  if (h.biWidth <= 0 || h.biWidth > kPreviewCacheMaxSide || h.biHeight <= 0 || h.biHeight > kPreviewCacheMaxSide)
    return std::nullopt;
  // The size is computed in 64 bits so that width × height cannot wrap. Example: width 10 gives
  // rows of 32 bytes.
  const uint64_t imageSize = uint64_t(RowBytes24(uint32_t(h.biWidth))) * uint64_t(h.biHeight);
  // Extra bytes after the pixel block are accepted and ignored.
  if (h.biSizeImage != imageSize || size - kPreviewCacheHeaderBytes < imageSize) return std::nullopt;
  // The cache holds no colour table, so any colour count read from the file is cleared.
  image.header.biClrUsed = 0;
  image.pixels.assign(data + kPreviewCacheHeaderBytes, data + kPreviewCacheHeaderBytes + imageSize);
  return image;
}
