// The preview cache file: the raw preview kept from one opening of the scan
// dialog to the next. A 14-byte file header (its type word the cache's own,
// ignored when read), the 40-byte bitmap information header and the pixel
// rows in stored order (top row first), with no colour table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "PreviewImage.h"

constexpr uint16_t kPreviewCacheType = 0x4350;  // "PC": not a BMP file for other readers
constexpr uint32_t kPreviewCacheHeaderBytes = kBmpFileHeaderSize + kBmpInfoHeaderSize;
// Far above any preview of the glass, small enough that a damaged header
// never makes a large allocation.
constexpr int32_t kPreviewCacheMaxSide = 8192;

// The largest file a cache can be.
constexpr uint64_t kPreviewCacheMaxBytes =
    kPreviewCacheHeaderBytes + uint64_t(RowBytes24(kPreviewCacheMaxSide)) * kPreviewCacheMaxSide;

std::vector<uint8_t> FormatPreviewCache(const PreviewImage& image);

// Only a 40-byte header of an uncompressed 24-bit picture with a positive,
// bounded width and height and a pixel size that matches them, with the
// whole pixel block in the file; anything else gives no picture.
std::optional<PreviewImage> ParsePreviewCache(const uint8_t* data, size_t size);
