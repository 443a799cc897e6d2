/*
 * Reads and writes the preview cache as one whole file, and turns a preview picture into a
 * prepared, top-down CUiDib by copying its header and rows.
 */
#include "PreviewPictures.h"

#include <cstring>

#include "File.h"
#include "PreviewCacheFile.h"

bool PreviewCacheFileStore::Read(std::vector<uint8_t>& bytes) {
  File file;
  long long size = 0;
  if (file.Open(path_, File::kRead) != ERROR_SUCCESS || file.Size(size) != ERROR_SUCCESS) return false;
  // A negative or oversized length is refused before the buffer grows, so a damaged file cannot
  // force a huge allocation.
  if (size < 0 || uint64_t(size) > kPreviewCacheMaxBytes) return false;
  bytes.resize(size_t(size));
  size_t done = 0;
  // A short read counts as a failure.
  return file.Read(bytes.data(), bytes.size(), done) == ERROR_SUCCESS && done == bytes.size();
}

bool PreviewCacheFileStore::Write(const std::vector<uint8_t>& bytes) {
  File file;
  size_t done = 0;
  return file.Open(path_, File::kCreate) == ERROR_SUCCESS &&
         file.Write(bytes.data(), bytes.size(), done) == ERROR_SUCCESS && done == bytes.size();
}

std::unique_ptr<CUiDib> MakeUiDib(const PreviewImage& image) {
  const int height = image.Height();
  if (image.Width() <= 0 || height <= 0) return nullptr;
  // Example: 921600 pixel bytes over 480 rows give a stride of 1920, which must be at least
  // RowBytes24(640), also 1920.
  const uint32_t stride = uint32_t(image.pixels.size() / size_t(height));
  if (stride < RowBytes24(uint32_t(image.Width()))) return nullptr;
  auto dib = std::make_unique<CUiDib>(true);
  static_assert(sizeof(BITMAPINFOHEADER) == sizeof(BmpInfoHeader));
  std::memcpy(dib->GetHeader(), &image.header, sizeof image.header);
  // The height is stored positive; the CUiDib was made top-down, so Stretch negates it when
  // drawing.
  dib->GetHeader()->biHeight = height;
  uint8_t* bits = dib->AllocBits(stride);
  if (!bits) return nullptr;
  std::memcpy(bits, image.pixels.data(), size_t(stride) * height);
  if (!dib->Prepare()) return nullptr;
  return dib;
}
