// The preview imaging's pictures on the window side: the preview cache file
// on disk and a drawable CUiDib made from a preview picture.
#pragma once

#include <memory>
#include <string>

#include "CUiDib.h"
#include "PreviewImagingHost.h"

class PreviewCacheFileStore : public PreviewCacheStore {
 public:
  explicit PreviewCacheFileStore(std::string path) : path_(std::move(path)) {}
  // Refuses a file longer than any cache can be.
  bool Read(std::vector<uint8_t>& bytes) override;
  bool Write(const std::vector<uint8_t>& bytes) override;

 private:
  std::string path_;
};

// A copy of the picture, rows top first, with its display data prepared;
// null when it cannot be made.
std::unique_ptr<CUiDib> MakeUiDib(const PreviewImage& image);
